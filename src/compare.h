/* SPDX-License-Identifier: MIT */
#ifndef COMPARE_H
#define COMPARE_H

#include "pan.h"

void sortpan(pan &s, int n);

/* Whether two pans hold the same words, or untold if finding out would
 * take longer than sorting them. */
enum match {
	matched,
	differs,
	untold,
};

/* A list of weights names this many distinct ones at most. */
constexpr int shownweights = 10;

/* The words one pan has more of than another: the first in byte order,
 * each with how many more, and how many distinct words there are in all. */
struct surplus {
	const char *w[shownweights];
	int times[shownweights];
	int distinct;
};

/* Counts a distinct word w, times more, into s, where words come in byte
 * order, so that the first ones are the least. */
inline void
keepnext(surplus &s, const char *w, int times)
{
	if (s.distinct < shownweights) {
		s.w[s.distinct] = w;
		s.times[s.distinct] = times;
	}
	s.distinct++;
}

/* What two pans lack of each other, from the match's counts and a sort of
 * the words too many. */
struct tally {
	surplus missing; /* the correct pan's words that the other lacks */
	surplus extra;   /* the other's words that the correct pan lacks */
};

int tablebits(int n);
int homeslot(const char *w, int bits);
void keepruns(surplus &s, pan &t, int n);
match tallypans(const pan &g, int ng, pan &t, int nt, tally &d);
const char *firstwrong(const pan &t, int n, const tally &d);
bool samepans(pan &g, int ng, pan &t, int nt, tally &d);

#endif
