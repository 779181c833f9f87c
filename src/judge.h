/* SPDX-License-Identifier: MIT */
#ifndef JUDGE_H
#define JUDGE_H

#include <cstdint>

struct tally;

/* What keys the hash of one run: 16 bytes no input can foresee. */
struct seed {
	std::uint64_t a;
	std::uint64_t b;
};

seed systemseed();

/* How a run is judged: the first check that fails, or right. */
enum verdict {
	right,
	badgood, /* the correct answer cannot be read */
	badtest, /* the test output cannot be read */
	count1,
	count2,
	content1,
	content2,
	badform, /* the correct answer is in a shape the rules cannot judge */
};

/* What in the correct answer's shape would misjudge right outputs. */
enum flaw {
	sound,
	bom,   /* its text starts with a UTF-8 byte order mark */
	long1, /* a read cut line 1 */
	long2, /* a read cut line 2 */
	nul1,  /* weights follow a NUL on line 1 */
	nul2,
	cr1, /* a carriage return on line 1 stands before other text than a
	        line feed */
	cr2,
	end1, /* weights follow a character of code 26 on line 1 */
	end2,
};

struct judgement {
	verdict v;
	const char *word; /* content1: the test output's word that differs */
	flaw f;           /* the correct answer's, once it has been read */
	/* What each pair of pans lacks of the other, once compared. */
	const tally *told1;
	const tally *told2;
};

/* Judges the test output (nullptr: standard input) against the correct
 * answer at the path good, the hash keyed by s. */
judgement judge(const char *good, const char *test, const seed &s);
judgement refuseflawed(judgement j);

#endif
