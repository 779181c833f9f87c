/* SPDX-License-Identifier: MIT */
#include <cstring>

#include "compare.h"
#include "word8.h"

/* Pans of fewer words than this are sorted, as their words are matched
 * at no less cost. */
constexpr int matchedwords = 64;

/* Whether a correct pan of n words is matched one by one rather than
 * sorted: unless sorting costs less, for few words, or words of one byte
 * each, one blank apart, which the sort puts in order in one count.
 * Matched, 15 long equal words (longequal) cost 58% more, and the jury's
 * lines for the one-digit wrong answer (explained) three times as much. */
static bool
matchable(const pan &g, int n)
{
	return n >= matchedwords && g.word[n - 1] - g.word[0] > 2 * (n - 1);
}

/* Where the run of words equal to word i of the sorted s ends: by
 * doubling steps, then by halving, so that a long run costs few
 * comparisons; one by one, the jury's lines for the one-digit wrong
 * answer (explained) cost twice as much. */
__attribute__((noinline)) static int
longrunend(const pan &s, int i, int n)
{
	int lo = i, step = 1, hi;

	while (lo + step < n && sameword(wordat(s, lo + step), wordat(s, i))) {
		lo += step;
		step *= 2;
	}
	hi = lo + step < n ? lo + step : n;
	while (hi - lo > 1) {
		int mid = lo + (hi - lo) / 2;
		if (sameword(wordat(s, mid), wordat(s, i)))
			lo = mid;
		else
			hi = mid;
	}
	return hi;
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
 * Whether the sorted pans a and b, of n words each, are the same. The sort
 * leaves each run of one word as one place repeated, so a pair of places
 * that repeats the pair before is the same pair of words; after one, such
 * pairs are passed over four at a time. The one-digit lines (worst) cost
 * 48% more without the pairs passed over, and 24% more without four at a
 * time.
 */
static bool
sortedsame(const pan &a, const pan &b, int n)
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
			return false;
	}
	return true;
}

/* The first six bytes of word i of the sorted s, as the sort kept them
 * or as keyat makes them. */
static inline std::uint64_t
keyof(const pan &s, int i)
{
	return s.keyed ? s.key[i] : keyat(wordat(s, i)) & six;
}

/* Whether words i and j of s, whose keys as keyof gives them are ki and
 * kj, are one word. */
static inline bool
samekeyed(const pan &s, int i, std::uint64_t ki, int j, std::uint64_t kj)
{
	return ki == kj &&
	       (!goeson(ki) || sameword(wordat(s, i) + 6, wordat(s, j) + 6));
}

/*
 * Where the run of words equal to word i of the sorted s, of n words,
 * ends, key being word i's key; key is made that of the word after the
 * run. Each word's key is taken once, for the run it ends and the one it
 * starts: compared word by word instead, a wrong answer that differs in
 * every word costs 2% more in the Kattis program (alldifferkattis), and
 * 15% more against a crowded correct answer (crowdeddifferkattis).
 */
static inline int
runafter(const pan &s, int n, int i, std::uint64_t &key)
{
	if (i + 1 == n)
		return n;
	std::uint64_t next = keyof(s, i + 1);
	if (!samekeyed(s, i, key, i + 1, next)) {
		key = next;
		return i + 1;
	}
	int end = longrunend(s, i, n);
	if (end < n)
		key = keyof(s, end);
	return end;
}

/* The order of word i of g and word k of t, whose keys are ki and kk, as
 * mycmp gives it. */
static inline int
keyorder(const pan &g, int i, std::uint64_t ki, const pan &t, int k,
         std::uint64_t kk)
{
	if (ki != kk)
		return ki < kk ? -1 : 1;
	if (!goeson(ki))
		return 0;
	return mycmp(wordat(g, i) + 6, wordat(t, k) + 6);
}

/* Counts into s the run that starts at word i of the sorted t, of n
 * words, key being word i's, and moves i and key on past it. */
static inline void
keeprun(surplus &s, const pan &t, int n, int &i, std::uint64_t &key)
{
	int end = runafter(t, n, i, key);

	keepnext(s, wordat(t, i), end - i);
	i = end;
}

/* Counts into s the words of the sorted t from word i to word n, a run of
 * one word at a time, key being word i's. */
static void
runsfrom(surplus &s, const pan &t, int i, int n, std::uint64_t key)
{
	while (i < n)
		keeprun(s, t, n, i, key);
}

/* Counts into s the first n words of the sorted t, a run of one word at a
 * time. */
void
keepruns(surplus &s, const pan &t, int n)
{
	if (n > 0)
		runsfrom(s, t, 0, n, keyof(t, 0));
}

/* What the sorted pans g and t, of ng and nt words, lack of each other,
 * merged a run of equal words at a time; each list gets its words in byte
 * order. */
static void
mergepans(const pan &g, int ng, const pan &t, int nt, tally &d)
{
	int i = 0, k = 0;
	std::uint64_t ki = ng > 0 ? keyof(g, 0) : 0;
	std::uint64_t kk = nt > 0 ? keyof(t, 0) : 0;

	d.missing.distinct = 0;
	d.extra.distinct = 0;
	while (i < ng && k < nt) {
		int c = keyorder(g, i, ki, t, k, kk);
		if (c < 0) {
			keeprun(d.missing, g, ng, i, ki);
		} else if (c > 0) {
			keeprun(d.extra, t, nt, k, kk);
		} else {
			int ie = runafter(g, ng, i, ki);
			int ke = runafter(t, nt, k, kk);
			if (ie - i > ke - k)
				keepnext(d.missing, wordat(g, i),
				         (ie - i) - (ke - k));
			if (ke - k > ie - i)
				keepnext(d.extra, wordat(t, k),
				         (ke - k) - (ie - i));
			i = ie;
			k = ke;
		}
	}
	runsfrom(d.missing, g, i, ng, ki);
	runsfrom(d.extra, t, k, nt, kk);
}

/*
 * Whether the correct pan g and the pan t, of ng and nt words, hold the
 * same words as many times each, with what each lacks of the other in d:
 * counted by the match where g is matchable and its counts can tell, and
 * otherwise sorted and merged. Sorted pans that are the same are known to
 * be by one pass, which costs a fifth of the merge where a crowded correct
 * answer is sorted (crowded).
 */
bool
samepans(pan &g, int ng, pan &t, int nt, tally &d)
{
	if (matchable(g, ng)) {
		match m = tallypans(g, ng, t, nt, d);
		if (m != untold)
			return m == matched;
	}
	sortpan(g, ng);
	sortpan(t, nt);
	g.sorted = true;
	t.sorted = true;
	if (ng == nt && sortedsame(g, t, ng)) {
		d.missing.distinct = 0;
		d.extra.distinct = 0;
		return true;
	}
	mergepans(g, ng, t, nt, d);
	return false;
}
