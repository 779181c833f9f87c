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

/* Where the long run of words equal to word i of the sorted s, of n
 * words, ends: by doubling steps, then by halving, so that it costs few
 * comparisons. */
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
 * leaves many runs of one word as one place repeated, so a pair of places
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

/* Gives the first n words of the sorted s their keys, unless the sort
 * kept them, and a key past them that is greater than any word's. */
static void
givekeys(pan &s, int n)
{
	if (!s.keyed) {
		for (int i = 0; i < n; i++)
			s.key[i] = keyat(wordat(s, i)) & six;
		s.keyed = true;
	}
	s.key[n] = ~std::uint64_t{0};
}

/* Whether word j of the sorted and keyed s is word i, whose key is k. */
static inline bool
sameas(const pan &s, int i, std::uint64_t k, int j)
{
	return s.key[j] == k &&
	       (!goeson(k) || sameword(wordat(s, i) + 6, wordat(s, j) + 6));
}

/* Where the run of words equal to word i of the sorted and keyed s, of
 * n words, ends: a run of a few words word by word, a longer one by
 * doubling steps. Word by word alone, the jury's lines for the one-digit
 * wrong answer (explained) cost 31% more; by doubling steps alone, an
 * output of two-byte words that each come two or three times against a
 * crowded correct answer costs the Kattis program 15% more. */
static inline int
runafter(const pan &s, int n, int i)
{
	std::uint64_t k = s.key[i];
	int end = i + 1;

	/* Most words are alone, and told so by their key. */
	if (s.key[end] != k)
		return end;
	while (end < i + 8 && sameas(s, i, k, end))
		end++;
	return end < i + 8 ? end : longrunend(s, i, n);
}

/* Counts into s the run that starts at word i of the sorted and keyed
 * t, of n words, and moves i on past it. */
static inline void
keeprun(surplus &s, const pan &t, int n, int &i)
{
	int end = runafter(t, n, i);

	keepnext(s, wordat(t, i), end - i);
	i = end;
}

/* Counts into s the first n words of the sorted t, a run of one word at a
 * time. */
void
keepruns(surplus &s, pan &t, int n)
{
	givekeys(t, n);
	for (int i = 0; i < n;)
		keeprun(s, t, n, i);
}

/* What the sorted pans g and t, of ng and nt words, lack of each other,
 * merged a run of equal words at a time; each list gets its words in byte
 * order. The lists are counted in a copy of their own, whose counts the
 * compiler keeps in registers: counted in place, the output where every
 * weight differs against a crowded correct answer (crowdeddifferkattis)
 * costs 2.3% more. */
static void
mergepans(pan &g, int ng, pan &t, int nt, tally &d)
{
	surplus missing, extra;
	int i = 0, k = 0;

	givekeys(g, ng);
	givekeys(t, nt);
	missing.distinct = 0;
	extra.distinct = 0;
	for (;;) {
		/* The runs of each pan before the other's next word, told
		 * by their keys; then the runs of one key in both. With the
		 * whole order told for each run, the outputs of two-byte
		 * words (shortwordskattis, longamongtwokattis) cost 4% more. */
		while (g.key[i] < t.key[k])
			keeprun(missing, g, ng, i);
		while (t.key[k] < g.key[i])
			keeprun(extra, t, nt, k);
		std::uint64_t key = g.key[i];
		if (key != t.key[k])
			continue;
		/* Past their last words both pans have a key greater than
		 * any word's, whose low bits are clear. */
		if (key == ~std::uint64_t{0})
			break;
		int c =
		    goeson(key) ? mycmp(wordat(g, i) + 6, wordat(t, k) + 6) : 0;
		if (c < 0) {
			keeprun(missing, g, ng, i);
		} else if (c > 0) {
			keeprun(extra, t, nt, k);
		} else {
			int ie = runafter(g, ng, i);
			int ke = runafter(t, nt, k);
			if (ie - i > ke - k)
				keepnext(missing, wordat(g, i),
				         (ie - i) - (ke - k));
			if (ke - k > ie - i)
				keepnext(extra, wordat(t, k),
				         (ke - k) - (ie - i));
			i = ie;
			k = ke;
		}
	}
	d.missing = missing;
	d.extra = extra;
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
