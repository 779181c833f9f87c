/* SPDX-License-Identifier: MIT */
#include <cstring>

#include <unistd.h>

#include "judge.h"
#include "tally.h"

/*
 * Opens an answer (nullptr: standard input), reads its two pans and closes
 * it; false if it cannot be read, so that a failed read never passes for a
 * file that ended early.
 */
static bool
readanswer(const char *path, pan &a, std::int16_t &na, pan &b, std::int16_t &nb,
           int *cutoff)
{
	static textfile f;
	int fd = path != nullptr ? openfile(path) : STDIN_FILENO;

	if (fd < 0)
		return false;
	textopen(f, fd);
	na = parseline(f, a);
	nb = parseline(f, b);
	if (cutoff != nullptr)
		*cutoff = cutoffline(f);
	textclose(f);
	return !f.failed;
}

/* What in the correct answer's shape would misjudge right outputs; the
 * weights a character of code 26 cut off, on line cutoff. */
static flaw
flawof(int cutoff)
{
	if (std::memcmp(good1.text, "\xef\xbb\xbf", 3) == 0)
		return bom;
	if (good1.cut)
		return long1;
	if (good2.cut)
		return long2;
	if (good1.afternul)
		return nul1;
	if (good2.afternul)
		return nul2;
	if (good1.lonecr)
		return cr1;
	if (good2.lonecr)
		return cr2;
	if (cutoff != 0)
		return cutoff == 1 ? end1 : end2;
	return sound;
}

/*
 * Judges the test output against the correct answer: each is read and
 * closed in turn, the correct answer first; then the counts, then the
 * weights, first pan before second.
 */
judgement
judge(const char *good, const char *test, const seed &s)
{
	static tally d1, d2;
	flaw f;
	int cutoff;

	if (!readanswer(good, good1, ng1, good2, ng2, &cutoff))
		return {badgood, nullptr, sound, nullptr, nullptr};
	f = flawof(cutoff);
	if (!readanswer(test, test1, nt1, test2, nt2, nullptr))
		return {badtest, nullptr, f, nullptr, nullptr};

	sethash(s);
	if (nt1 != ng1)
		return {count1, nullptr, f, nullptr, nullptr};
	if (nt2 != ng2)
		return {count2, nullptr, f, nullptr, nullptr};
	if (!samepans(good1, ng1, test1, nt1, d1))
		return {content1, firstwrong(d1), f, &d1, nullptr};
	if (!samepans(good2, ng2, test2, nt2, d2))
		return {content2, nullptr, f, &d1, &d2};
	return {right, nullptr, f, &d1, &d2};
}

/* For the judges' front ends: a correct answer whose shape would misjudge
 * right outputs is the jury's fault, whatever the output. */
judgement
refuseflawed(judgement j)
{
	if (j.v != badgood && j.f != sound)
		j.v = badform;
	return j;
}
