/* SPDX-License-Identifier: MIT */
#ifndef CORE_H
#define CORE_H

/*
 * The judging core run in the test's own process, under a seed the test
 * chooses, for tests that also run the programs from outside: declared
 * here without the core's names, which the outside tests use for texts.
 */

#include <cstdint>
#include <string>
#include <vector>

struct judgedhere {
	std::string line; /* pancheck's verdict line */
	std::string jury; /* the judges' message and the jury's lines, as
	                     judgemessage.txt holds them */
	int counts;       /* the most counts a tally took */
};

judgedhere judgehere(const std::string &correct, const std::string &test,
                     std::uint64_t a, std::uint64_t b);

/* count words of len letters on one slot of the table a tally of n words
 * has under seed (a, b). */
std::vector<std::string> crowdunder(std::uint64_t a, std::uint64_t b, int n,
                                    size_t count, size_t len);

#endif
