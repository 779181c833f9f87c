/* SPDX-License-Identifier: MIT */
#ifndef CHECKER_H
#define CHECKER_H

/*
 * Runs the built programs from outside, as a judge does, on files made in
 * a directory of the test's own.
 *
 * The programs are the ones this build made, unless PANCHECK_BINDIR names
 * another folder that holds them (with PANCHECK_EXE after each name, such
 * as .exe); PANCHECK_EMULATOR, such as wine, then starts each of them.
 */

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/personality.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

inline std::string
setting(const char *name)
{
	const char *v = std::getenv(name);
	return v != nullptr ? v : "";
}

/* The path of one of the programs, by its name. */
inline std::string
program(const std::string &name, const std::string &built)
{
	const std::string dir = setting("PANCHECK_BINDIR");
	return dir.empty() ? built : dir + "/" + name + setting("PANCHECK_EXE");
}

inline const std::string emulator = setting("PANCHECK_EMULATOR");
inline const std::string bin = program("pancheck", PANCHECK_BIN);
inline const std::string testlibbin =
    program("pancheck-testlib", PANCHECK_TESTLIB_BIN);
inline const std::string kattisbin =
    program("pancheck-kattis", PANCHECK_KATTIS_BIN);
inline const std::string cmsbin = program("pancheck-cms", PANCHECK_CMS_BIN);

/* Kattis, DOMjudge and CMS run on Linux only: no emulator runs theirs. */
inline const bool linuxjudges = emulator.empty();

/*
 * The name a program is started by, as it shows it: under an emulator of
 * Windows, the program's own path as Windows names it, whatever was asked.
 */
inline std::string
shownname(const std::string &asked, const std::string &path)
{
	if (emulator.empty())
		return asked;
	std::string w = "Z:" + path;
	std::replace(w.begin(), w.end(), '/', '\\');
	return w;
}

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

/*
 * What a program wrote to a standard stream, with its line ends as LF:
 * under an emulator of Windows, each must be CR LF, and the lines that
 * the emulator itself adds (wine's begin "wine: ") are left out, since
 * they are none of the program's.
 */
inline std::string
fromtext(const std::string &s)
{
	if (emulator.empty())
		return s;
	std::string t;
	for (size_t at = 0, nl; at < s.size(); at = nl + 1) {
		nl = std::min(s.find('\n', at), s.size() - 1);
		std::string line = s.substr(at, nl - at + 1);
		if (line.rfind("wine: ", 0) == 0)
			continue;
		if (line.back() == '\n') {
			EXPECT_TRUE(line.size() > 1 &&
			            line[line.size() - 2] == '\r')
			    << "a line end without CR";
			if (line.size() > 1 && line[line.size() - 2] == '\r')
				line.erase(line.size() - 2, 1);
		}
		t += line;
	}
	return t;
}

/* What a program wrote and how it ended. */
struct result {
	std::string out;
	std::string err;
	int status;
};

/*
 * Starts the program at path with argv as its whole argument vector, the
 * program name included, and the file actions fa; returns its exit
 * status, and puts the time it used in used if given. A program that
 * cannot be started, or that does not exit by itself, stops the test.
 */
inline int
start(const std::string &path, const std::vector<std::string> &argv,
      const posix_spawn_file_actions_t *fa, struct rusage *used = nullptr)
{
	std::vector<std::string> args = argv;
	std::vector<char *> a;
	posix_spawnattr_t attr;
	sigset_t dfl;
	pid_t pid;
	int ws = 0, rc;

	/* A closed pipe kills a program by default, as a judge starts it. */
	sigemptyset(&dfl);
	sigaddset(&dfl, SIGPIPE);
	posix_spawnattr_init(&attr);
	posix_spawnattr_setsigdefault(&attr, &dfl);
	posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);

	if (!emulator.empty()) {
		/*
		 * Wine maps its shared user data at a fixed address; in a
		 * randomized address space something is sometimes there
		 * already, and the run fails before the program starts
		 * ("failed to map the shared user data: c0000018"). The
		 * emulator inherits a fixed layout from here instead.
		 */
		static const int fixed =
		    personality(personality(0xffffffff) | ADDR_NO_RANDOMIZE);
		(void)fixed;
		args = {emulator, path};
		if (!argv.empty())
			args.insert(args.end(), argv.begin() + 1, argv.end());
	}
	for (std::string &s : args)
		a.push_back(s.data());
	a.push_back(nullptr);
	if (emulator.empty())
		rc = posix_spawn(&pid, path.c_str(), fa, nullptr, a.data(),
		                 environ);
	else
		rc = posix_spawnp(&pid, emulator.c_str(), fa, nullptr, a.data(),
		                  environ);
	if (rc != 0)
		throw std::runtime_error("cannot start " + path);
	struct rusage ru;
	if (wait4(pid, &ws, 0, used != nullptr ? used : &ru) != pid ||
	    !WIFEXITED(ws))
		throw std::runtime_error(path + " did not exit by itself");
	return WEXITSTATUS(ws);
}

/* The same, with standard input, output and error on the files named. */
inline int
spawnat(const std::string &path, const std::vector<std::string> &argv,
        const std::string &in, const std::string &out, const std::string &err)
{
	posix_spawn_file_actions_t fa;

	posix_spawn_file_actions_init(&fa);
	posix_spawn_file_actions_addopen(&fa, 0, in.c_str(), O_RDONLY, 0);
	posix_spawn_file_actions_addopen(&fa, 1, out.c_str(),
	                                 O_WRONLY | O_CREAT | O_TRUNC, 0600);
	posix_spawn_file_actions_addopen(&fa, 2, err.c_str(),
	                                 O_WRONLY | O_CREAT | O_TRUNC, 0600);
	try {
		int status = start(path, argv, &fa);
		posix_spawn_file_actions_destroy(&fa);
		return status;
	} catch (...) {
		posix_spawn_file_actions_destroy(&fa);
		throw;
	}
}

/*
 * Runs the program with its standard stream fd on a pipe that nobody
 * reads any more, the others on /dev/null; returns its exit status.
 */
inline int
toclosedpipe(const std::string &path, const std::vector<std::string> &argv,
             int fd)
{
	posix_spawn_file_actions_t fa;
	int p[2];

	if (pipe(p) != 0)
		throw std::runtime_error("no pipe");
	close(p[0]);
	posix_spawn_file_actions_init(&fa);
	posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
	for (int i = 1; i <= 2; i++)
		posix_spawn_file_actions_addopen(&fa, i, "/dev/null", O_WRONLY,
		                                 0);
	posix_spawn_file_actions_adddup2(&fa, p[1], fd);
	posix_spawn_file_actions_addclose(&fa, p[1]);
	int status = -1;
	try {
		status = start(path, argv, &fa);
	} catch (...) {
		close(p[1]);
		posix_spawn_file_actions_destroy(&fa);
		throw;
	}
	close(p[1]);
	posix_spawn_file_actions_destroy(&fa);
	return status;
}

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

	int spawn(const std::vector<std::string> &args, const std::string &out,
	          const std::string &err)
	{
		return spawnat(bin, args, "/dev/null", out, err);
	}

	/* Runs a program on the arguments after its name, with standard
	 * input from the file in. */
	result exec(const std::string &path,
	            const std::vector<std::string> &args,
	            const std::string &in = "/dev/null")
	{
		std::string out = dir / "stdout", err = dir / "stderr";
		std::vector<std::string> argv = {path};
		argv.insert(argv.end(), args.begin(), args.end());
		int status = spawnat(path, argv, in, out, err);
		return {fromtext(slurp(out)), fromtext(slurp(err)), status};
	}

	/*
	 * Runs pancheck and checks what holds for every run: nothing on
	 * standard error, one line on standard output.
	 */
	result run(const std::vector<std::string> &args)
	{
		std::string out = dir / "stdout", err = dir / "stderr";
		int status = spawnat(bin, args, "/dev/null", out, err);

		std::string line = fromtext(slurp(out));
		EXPECT_EQ(fromtext(slurp(err)), "");
		EXPECT_TRUE(!line.empty() && line.back() == '\n');
		EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1);
		if (!line.empty())
			line.pop_back();
		return {line, "", status};
	}

	result judge(const std::string &correct, const std::string &test)
	{
		return run(
		    {bin, put("correct.out", correct), put("test.out", test)});
	}
};

#endif
