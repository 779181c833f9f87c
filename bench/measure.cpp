/* SPDX-License-Identifier: MIT */
/*
 * measure RUNS SEED CMD [ARG...] [-- CMD [ARG...]]...
 *
 * An argument <FILE gives its command FILE as standard input, and ?N the
 * exit status every run of it must have.
 *
 * Runs each command RUNS times: each round takes every command once, in
 * an order shuffled anew from SEED, so that neither a drift in the
 * machine's speed nor a neighbour falls on one command more than the
 * others. Each run has an empty environment and its output and errors
 * thrown away. Prints a line for each command: the median, 10th and 90th
 * percentile wall times in microseconds, the largest peak resident size in
 * KiB and the most page faults of one run.
 */

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <random>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

struct command {
	std::vector<char *> argv;
	const char *in = "/dev/null";
	int status = 0;
	std::vector<double> us;
	long peak = 0;
	long faults = 0;
};

static bool
runonce(command &c)
{
	posix_spawn_file_actions_t fa;
	static char *env[] = {nullptr};
	pid_t pid;
	int status;
	struct rusage ru {
	};

	posix_spawn_file_actions_init(&fa);
	posix_spawn_file_actions_addopen(&fa, 0, c.in, O_RDONLY, 0);
	posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
	posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
	auto start = std::chrono::steady_clock::now();
	bool ok = posix_spawn(&pid, c.argv[0], &fa, nullptr, c.argv.data(),
	                      env) == 0 &&
	          wait4(pid, &status, 0, &ru) == pid;
	posix_spawn_file_actions_destroy(&fa);
	if (!ok)
		return false;
	if (!WIFEXITED(status) || WEXITSTATUS(status) != c.status) {
		std::fprintf(stderr, "%s: exit status %d, not %d\n", c.argv[0],
		             WIFEXITED(status) ? WEXITSTATUS(status) : -1,
		             c.status);
		return false;
	}
	auto took = std::chrono::steady_clock::now() - start;
	c.us.push_back(std::chrono::duration<double, std::micro>(took).count());
	c.peak = std::max(c.peak, ru.ru_maxrss);
	c.faults = std::max(c.faults, ru.ru_minflt + ru.ru_majflt);
	return true;
}

int
main(int argc, char *argv[])
{
	if (argc < 4) {
		std::fprintf(stderr,
		             "usage: %s RUNS SEED CMD [ARG...] [-- CMD...]\n",
		             argv[0]);
		return 2;
	}
	const int runs = std::atoi(argv[1]);
	std::mt19937 rng(
	    static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)));
	std::vector<command> cmds(1);

	for (int i = 3; i < argc; i++) {
		if (std::strcmp(argv[i], "--") == 0) {
			cmds.back().argv.push_back(nullptr);
			cmds.emplace_back();
		} else if (argv[i][0] == '<') {
			cmds.back().in = argv[i] + 1;
		} else if (argv[i][0] == '?') {
			cmds.back().status = std::atoi(argv[i] + 1);
		} else {
			cmds.back().argv.push_back(argv[i]);
		}
	}
	cmds.back().argv.push_back(nullptr);

	std::vector<size_t> order(cmds.size());
	std::iota(order.begin(), order.end(), 0);
	for (int r = 0; r < runs; r++) {
		std::shuffle(order.begin(), order.end(), rng);
		for (size_t i : order) {
			if (!runonce(cmds[i])) {
				std::fprintf(stderr, "%s: cannot be measured\n",
				             cmds[i].argv[0]);
				return 1;
			}
		}
	}
	for (command &c : cmds) {
		std::sort(c.us.begin(), c.us.end());
		auto at = [&](double q) {
			return c.us[static_cast<size_t>(
			    q * static_cast<double>(runs - 1))];
		};
		std::printf("%.0f %.0f %.0f %ld %ld\n", at(0.5), at(0.1),
		            at(0.9), c.peak, c.faults);
	}
	return 0;
}
