/* SPDX-License-Identifier: MIT */
#include <cstring>

#include <unistd.h>

#include "compare.h"
#include "judge.h"
#include "word8.h"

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

/* Four places of a list as one number. */
static std::uint64_t
load4(const std::uint16_t *w)
{
	std::uint64_t v;

	std::memcpy(&v, w, sizeof v);
	return v;
}

/*
 * Where the sorted pans a and b, of n words each, first differ; n if
 * nowhere. The sort leaves each run of one word as one place repeated, so
 * a pair of places that repeats the pair before is the same pair of words;
 * after one, such pairs are passed over four at a time.
 */
static inline int
firstdifference(const pan &a, const pan &b, int n)
{
	constexpr std::uint64_t four = 0x0001000100010001ULL;
	/* No word starts here, so the first pair is always compared. */
	std::uint16_t x = 0xffff, y = 0xffff;

	for (int i = 0; i < n; i++) {
		if (a.word[i] == x && b.word[i] == y) {
			while (i + 4 < n && load4(a.word + i + 1) == x * four &&
			       load4(b.word + i + 1) == y * four)
				i += 4;
			continue;
		}
		x = a.word[i];
		y = b.word[i];
		if (!sameword(a.text + x, b.text + y))
			return i;
	}
	return n;
}

/* Puts a pan in byte order, once. */
void
sortonce(pan &s, int n)
{
	if (!s.sorted)
		sortpan(s, n);
	s.sorted = true;
}

/* Pans of fewer words than this are sorted, as their words are matched
 * at no less cost. */
constexpr int matchedwords = 64;

/* Whether a correct pan of n words is matched one by one rather than
 * sorted: unless sorting costs less, for few words, or words of one byte
 * each, one blank apart, which the sort puts in order in one count. */
bool
matchable(const pan &g, int n)
{
	return n >= matchedwords && g.word[n - 1] - g.word[0] > 2 * (n - 1);
}

/*
 * Whether the sorted pans g and t, of n words each, hold the same words;
 * if not and word is given, it is set to t's word at the first place
 * where they differ.
 */
static bool
sortedsame(pan &g, pan &t, int n, const char **word)
{
	sortonce(g, n);
	sortonce(t, n);
	int i = firstdifference(g, t, n);
	if (i < n && word != nullptr) {
		*word = wordat(t, i);
		/* The second pans are sorted too, unless they are matched,
		 * so that what differs can be told for the jury at little
		 * more cost. */
		if (!matchable(good2, ng2)) {
			sortonce(good2, ng2);
			sortonce(test2, nt2);
		}
	}
	return i == n;
}

/* Whether the pans g and t, of n words each, hold the same words: matched
 * one by one if g is matchable, and sorted otherwise or if the match
 * cannot tell. */
static bool
samewords(pan &g, pan &t, int n)
{
	if (matchable(g, n)) {
		match m = matchpan(g, t, n);
		if (m != untold)
			return m == matched;
	}
	return sortedsame(g, t, n, nullptr);
}

/*
 * The same for the first pans, which are tallied instead of matched, the
 * tally kept in told for the jury; if they differ, word is set to t's word
 * at the first place where the sorted pans differ.
 */
static bool
samefirst(pan &g, pan &t, int n, const char **word, const tally **told)
{
	static tally d;

	if (matchable(g, n)) {
		match m = tallypans(g, n, t, n, d);
		if (m == differs) {
			*word = firstwrong(t, n, d);
			*told = &d;
		}
		if (m != untold)
			return m == matched;
	}
	return sortedsame(g, t, n, word);
}

/*
 * Judges the test output against the correct answer: each is read and
 * closed in turn, the correct answer first; then the counts, then the
 * weights, first pan before second.
 */
judgement
judge(const char *good, const char *test)
{
	flaw f;
	const char *word = nullptr;
	const tally *told = nullptr;

	if (!readanswer(good, good1, ng1, good2, ng2))
		return {badgood, nullptr, sound, nullptr};
	f = flawof();
	if (!readanswer(test, test1, nt1, test2, nt2))
		return {badtest, nullptr, f, nullptr};

	if (nt1 != ng1)
		return {count1, nullptr, f, nullptr};
	if (nt2 != ng2)
		return {count2, nullptr, f, nullptr};
	if (!samefirst(good1, test1, ng1, &word, &told))
		return {content1, word, f, told};
	if (!samewords(good2, test2, ng2))
		return {content2, nullptr, f, nullptr};
	return {right, nullptr, f, nullptr};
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
