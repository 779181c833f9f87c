/* SPDX-License-Identifier: MIT */
#include <cstring>

#include <unistd.h>

#include "core.h"

pan good1, good2, test1, test2;
std::int16_t ng1, ng2, nt1, nt2;

/*
 * Opens an answer (nullptr: standard input), reads its two pans and closes
 * it; false if it cannot be read, so that a failed read never passes for a
 * file that ended early.
 */
static bool
readanswer(const char *path, pan &a, std::int16_t &na, pan &b, std::int16_t &nb)
{
	static textfile f;
	int fd = path != nullptr ? openfile(path) : STDIN_FILENO;

	if (fd < 0)
		return false;
	textopen(f, fd);
	na = parseline(f, a);
	nb = parseline(f, b);
	textclose(f);
	return !f.failed;
}

static flaw
flawof()
{
	if (std::memcmp(good1.text, "\xef\xbb\xbf", 3) == 0)
		return bom;
	if (good1.cut)
		return long1;
	if (good2.cut)
		return long2;
	return sound;
}

/* Puts the four pans in byte order, once. */
void
sortpans()
{
	static bool sorted;

	if (sorted)
		return;
	sortpan(good1, ng1);
	sortpan(good2, ng2);
	sortpan(test1, nt1);
	sortpan(test2, nt2);
	sorted = true;
}

/*
 * Judges the test output against the correct answer: each is read and
 * closed in turn, the correct answer first; then the counts, then the
 * sorted weights, first pan before second.
 */
judgement
judge(const char *good, const char *test)
{
	flaw f;

	if (!readanswer(good, good1, ng1, good2, ng2))
		return {badgood, nullptr, sound};
	f = flawof();
	if (!readanswer(test, test1, nt1, test2, nt2))
		return {badtest, nullptr, f};

	if (nt1 != ng1)
		return {count1, nullptr, f};
	if (nt2 != ng2)
		return {count2, nullptr, f};
	sortpans();
	for (int i = 0; i < ng1; i++)
		if (mycmp(good1.word[i], test1.word[i]) != 0)
			return {content1, test1.word[i], f};
	for (int i = 0; i < ng2; i++)
		if (mycmp(good2.word[i], test2.word[i]) != 0)
			return {content2, nullptr, f};
	return {right, nullptr, f};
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
