#ifndef CHECKER_H
#define CHECKER_H

/* Runs the built checker on files made in a directory of the test's own. */

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

inline const std::string bin = PANCHECK_BIN;
inline const std::string badgood =
    "<VERIFICATOR> EROARE: Nu se poate citi fisierul cu raspunsul corect";
inline const std::string badtest =
    "<VERIFICATOR> EROARE: Nu se poate citi fisierul de iesire testat";
inline const std::string right = "<VERIFICATOR> CORECT!";
inline const std::string count1 =
    "<VERIFICATOR> EROARE: Numar diferit de greutati pe primul taler";
inline const std::string count2 =
    "<VERIFICATOR> EROARE: Numar diferit de greutati pe al doilea taler";
inline const std::string content2 =
    "<VERIFICATOR> EROARE: Greutate incorecta pe al doilea taler";

inline std::string
content1(const std::string &word)
{
	return "<VERIFICATOR> EROARE: " + word +
	       " -- Greutate incorecta pe primul taler";
}

inline std::string
slurp(const fs::path &p)
{
	std::ifstream in(p, std::ios::binary);
	std::ostringstream s;
	s << in.rdbuf();
	return s.str();
}

struct result {
	std::string out;
	int status;
};

class checkertest : public testing::Test
{
      protected:
	fs::path dir;

	void SetUp() override
	{
		std::string t = (fs::temp_directory_path() / "pancheckXXXXXX");
		ASSERT_NE(mkdtemp(t.data()), nullptr);
		dir = t;
	}

	void TearDown() override
	{
		fs::remove_all(dir);
	}

	std::string put(const std::string &name, const std::string &contents)
	{
		std::ofstream(dir / name, std::ios::binary) << contents;
		return dir / name;
	}

	/*
	 * Runs the checker with args as its whole argument vector, the
	 * program name included, its standard output and error going to
	 * the files named; returns its exit status.
	 */
	int spawn(const std::vector<std::string> &args, const std::string &out,
	          const std::string &err)
	{
		std::vector<char *> argv;
		posix_spawn_file_actions_t fa;
		pid_t pid;
		int ws = 0;

		for (const std::string &a : args)
			argv.push_back(const_cast<char *>(a.c_str()));
		argv.push_back(nullptr);
		posix_spawn_file_actions_init(&fa);
		posix_spawn_file_actions_addopen(
		    &fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
		posix_spawn_file_actions_addopen(
		    &fa, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
		EXPECT_EQ(posix_spawn(&pid, bin.c_str(), &fa, nullptr,
		                      argv.data(), nullptr),
		          0);
		posix_spawn_file_actions_destroy(&fa);
		EXPECT_EQ(waitpid(pid, &ws, 0), pid);
		EXPECT_TRUE(WIFEXITED(ws));
		return WEXITSTATUS(ws);
	}

	/*
	 * Runs the checker and checks what holds for every run: nothing on
	 * standard error, one line on standard output.
	 */
	result run(const std::vector<std::string> &args)
	{
		std::string out = dir / "stdout", err = dir / "stderr";
		int status = spawn(args, out, err);

		std::string line = slurp(out);
		EXPECT_EQ(slurp(err), "");
		EXPECT_TRUE(!line.empty() && line.back() == '\n');
		EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1);
		if (!line.empty())
			line.pop_back();
		return {line, status};
	}

	result judge(const std::string &correct, const std::string &test)
	{
		return run(
		    {bin, put("correct.out", correct), put("test.out", test)});
	}
};

#endif
