#include <map>
#include <thread>

#include "checker.h"

namespace
{

/* One run and the line it must add to the shared output. */
struct job {
	std::vector<std::string> argv;
	std::string line;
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

/* Every line whole, and each as many times as the runs that write it. */
void
expectwhole(const std::string &text, const std::vector<job> &jobs)
{
	std::map<std::string, int> want, got;
	for (int i = 0; i < runs; i++)
		want[jobs[i % jobs.size()].line]++;
	size_t at = 0, nl;
	while ((nl = text.find('\n', at)) != std::string::npos) {
		got[text.substr(at, nl - at + 1)]++;
		at = nl + 1;
	}
	EXPECT_EQ(at, text.size()) << "a line without its end";
	for (const auto &[line, n] : got)
		EXPECT_EQ(want.count(line), 1U)
		    << n << " times: " << line.substr(0, 120);
	for (const auto &[line, n] : want)
		EXPECT_EQ(got[line], n) << line.substr(0, 80);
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
	                  {{cmsbin, in, a, n1}, count1 + "\n"},
	                  {{cmsbin, in, none, ok}, badgood + "\n"}},
	                 2);
	expectlineswhole(kattisbin,
	                 {{{kattisbin, in, none, fb}, badgood + "\n"},
	                  {{kattisbin},
	                   "usage: " + kattisbin +
	                       " INPUT ANSWER FEEDBACK_DIR "
	                       "[FLAGS...] < OUTPUT\n"}},
	                 2);
}

} // namespace
