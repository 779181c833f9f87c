/* SPDX-License-Identifier: MIT */
#include <map>
#include <thread>

#include "checker.h"

namespace
{

/* One run and the lines it must add to the shared output, together. */
struct job {
	std::vector<std::string> argv;
	std::string lines;
};

constexpr int atonce = 15;
constexpr int runs = 1200;

/*
 * Starts every run, atonce at a time, each with its standard stream fd
 * on the shared descriptor out, and waits for them all.
 */
void
runall(const std::string &path, const std::vector<job> &jobs, int fd, int out)
{
	posix_spawn_file_actions_t fa;
	int running = 0, ws;
	pid_t pid;

	posix_spawn_file_actions_init(&fa);
	for (int i = 0; i <= 2; i++)
		posix_spawn_file_actions_addopen(
		    &fa, i, "/dev/null", i == 0 ? O_RDONLY : O_WRONLY, 0);
	posix_spawn_file_actions_adddup2(&fa, out, fd);
	for (int i = 0; i < runs; i++) {
		std::vector<std::string> argv = jobs[i % jobs.size()].argv;
		std::vector<char *> a;
		for (std::string &s : argv)
			a.push_back(s.data());
		a.push_back(nullptr);
		if (running == atonce) {
			ASSERT_GT(wait(&ws), 0);
			running--;
		}
		ASSERT_EQ(posix_spawn(&pid, path.c_str(), &fa, nullptr,
		                      a.data(), environ),
		          0);
		running++;
	}
	for (; running > 0; running--)
		ASSERT_GT(wait(&ws), 0);
	posix_spawn_file_actions_destroy(&fa);
}

/*
 * Every run's lines whole and together, and each as many times as the
 * runs that write them: the text is cut, from its start, into the longest
 * of the runs' texts that it begins with.
 */
void
expectwhole(const std::string &text, const std::vector<job> &jobs)
{
	std::map<std::string, int> want, got;
	for (int i = 0; i < runs; i++)
		want[jobs[i % jobs.size()].lines]++;
	size_t at = 0;
	while (at < text.size()) {
		size_t len = 0;
		for (const auto &[lines, n] : want)
			if (lines.size() > len &&
			    text.compare(at, lines.size(), lines) == 0)
				len = lines.size();
		if (len == 0) {
			ADD_FAILURE()
			    << "no run wrote: " << text.substr(at, 120);
			return;
		}
		got[text.substr(at, len)]++;
		at += len;
	}
	for (const auto &[lines, n] : want)
		EXPECT_EQ(got[lines], n) << lines.substr(0, 80);
}

class paralleltest : public checkertest
{
      protected:
	/* All the runs once into a pipe and once into a file opened for
	 * appending. */
	void expectlineswhole(const std::string &path,
	                      const std::vector<job> &jobs, int fd)
	{
		int p[2];
		ASSERT_EQ(pipe(p), 0);
		std::string piped;
		std::thread reader([&] {
			char buf[65536];
			ssize_t n;
			while ((n = read(p[0], buf, sizeof buf)) > 0)
				piped.append(buf, static_cast<size_t>(n));
		});
		runall(path, jobs, fd, p[1]);
		close(p[1]);
		reader.join();
		close(p[0]);
		expectwhole(piped, jobs);

		const std::string shared = dir / "shared";
		int f = open(shared.c_str(),
		             O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, 0600);
		ASSERT_GE(f, 0);
		runall(path, jobs, fd, f);
		close(f);
		expectwhole(slurp(shared), jobs);
	}
};

TEST_F(paralleltest, everyprogramwriteswholelines)
{
	const std::string in = "/nonexistent";
	const std::string a = put("a", "5 3 1\n4 4\n");
	const std::string ok = put("ok", "1 3 5\n4 4\n");
	const std::string n1 = put("n1", "1 3\n4 4\n");
	const std::string word(3000, 'w');
	const std::string w1 = put("w1", "1 3 " + word + "\n4 4\n");
	const std::string none = dir / "none";
	const std::string fb = dir / "fb";
	fs::create_directory(fb);

	expectlineswhole(
	    bin,
	    {{{bin, a, ok}, right + "\n"},
	     {{bin, a, n1}, count1 + "\n"},
	     {{bin, a, w1}, content1(word) + "\n"},
	     {{bin}, "Mode d'emploi: " + bin + " <CORRECT.OUT> <TEST.OUT>\n"}},
	    1);
	expectlineswhole(
	    testlibbin,
	    {{{testlibbin, in, ok, a}, "ok " + right + "\n"},
	     {{testlibbin, in, n1, a}, "wrong answer " + count1 + "\n"},
	     {{testlibbin, in, w1, a},
	      "wrong answer " + content1(std::string(64, 'w') + "...") + "\n"}},
	    2);
	expectlineswhole(cmsbin,
	                 {{{cmsbin, in, a, ok}, right + "\n"},
	                  {{cmsbin, in, a, n1},
	                   count1 + "\nADMIN_MESSAGE: pan 1: 3 expected, 2 "
	                            "found; missing: 5.\n"},
	                  {{cmsbin, in, none, ok}, badgood + "\n"}},
	                 2);
	expectlineswhole(
	    kattisbin,
	    {{{kattisbin, in, none, none},
	      badgood + "\ncannot write judgemessage.txt in " + none + "\n"},
	     {{kattisbin},
	      "usage: " + kattisbin +
	          " INPUT ANSWER FEEDBACK_DIR "
	          "[FLAGS...] < OUTPUT\n"}},
	    2);
}

} // namespace
