/* SPDX-License-Identifier: MIT */
#ifndef TALLY_H
#define TALLY_H

#include "judge.h"
#include "pan.h"

/* A list of weights names this many distinct ones at most. */
constexpr int shownweights = 10;

/* The words one pan has more of than another: the first in byte order,
 * each with how many more, and how many distinct words there are in all. */
struct surplus {
	const char *w[shownweights];
	int times[shownweights];
	int distinct;
};

/* What two pans lack of each other. */
struct tally {
	surplus missing; /* the correct pan's words that the other lacks */
	surplus extra;   /* the other's words that the correct pan lacks */
	int counts;      /* the counts it took: more than one only when a
	                    seed crowded the table and another was drawn */
};

void sethash(const seed &s);
bool samepans(const pan &g, int ng, const pan &t, int nt, tally &d);
const char *firstwrong(const tally &d);

/* For tests that crowd the table under a seed of their own. */
int tablebits(int n);
int homeslot(const char *w, int bits);
std::uint64_t timesbase32(std::uint64_t v, std::uint64_t base);

#endif
