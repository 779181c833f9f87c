/* SPDX-License-Identifier: MIT */
#include <algorithm>

#include "core.h"

/* The table has two and a half slots or more for every word of the pan,
 * so that a search stays short, and no more than twice that, so that a
 * pan touches little more of it than it needs; at most 32,768. */
constexpr int mostbits = 15;

/*
 * The distinct words of the correct pan by a hash of their bytes: each
 * one's place, plus one (none: an empty slot), and how many of it the pan
 * under test has yet to match; and the slots in use, to empty them after.
 * A slot's word is read from the pan's text, so that the table stays
 * small.
 */
static std::uint16_t places[1 << mostbits];
static std::int16_t unmatched[1 << mostbits];
static std::uint16_t inuse[maxwords];

/*
 * Searches that pass over more than this many slots each, on average,
 * give way to the sort, whatever the words. Words that go to the table
 * have three bytes or more, so a pan has at most 8,191 of them and the
 * table is at most two fifths full: a search passes over about one slot
 * in two at the most, unless the correct answer was made to crowd the
 * table.
 */
constexpr int stepsaword = 1;

constexpr std::uint64_t odd = 0x9e3779b97f4a7c15ULL;

/* The table's size for the pan at hand, as the shift that takes a hash's
 * top bits to a slot, and the slots its searches have passed over so far
 * against their limit. */
static int shift;
static unsigned mask;
static int steps, limit;

/* The size of the table for a pan of n words, as a power of two. */
static int
tablebits(int n)
{
	int bits = 0;

	while (bits < mostbits && (1 << bits) < n * 5 / 2)
		bits++;
	return bits;
}

/* Eight bytes from the place of the word of g in slot k. */
static inline std::uint64_t
bytesin(const pan &g, unsigned k)
{
	return load8(g.text + (places[k] - 1));
}

/*
 * The slot of a word of three to seven bytes, whose head is h, in the
 * table, or the empty slot where it would go; the search stops where it
 * is once the slots passed over are past the limit. The bits of the word
 * and its NUL, through, are those a slot's word must agree in. The table
 * is never more than half full, so an empty slot is always met.
 */
static inline unsigned
findshort(const pan &g, std::uint64_t h, std::uint64_t through)
{
	auto k = static_cast<unsigned>(h * odd >> shift);

	while (places[k] != 0 && (bytesin(g, k) & through) != h &&
	       ++steps <= limit)
		k = (k + 1) & mask;
	return k;
}

/*
 * The same for a longer word p, whose head is h, hashed over all its
 * bytes. Kept out of line, so that short words need not pay for its
 * registers.
 */
__attribute__((noinline)) static unsigned
findlong(const pan &g, const char *p, std::uint64_t h)
{
	std::uint64_t x = h * odd;

	for (const char *q = p + 8;; q += 8) {
		std::uint64_t r = headof(q);
		x = (x ^ (x >> 29) ^ r) * odd;
		if (nulmarks(r) != 0)
			break;
	}
	for (auto k = static_cast<unsigned>(x >> shift);; k = (k + 1) & mask) {
		if (places[k] == 0 ||
		    (bytesin(g, k) == h &&
		     sameword(g.text + (places[k] - 1) + 8, p + 8)))
			return k;
		if (++steps > limit)
			return k;
	}
}

/* Words of one or two bytes are counted by their bytes as a number, with
 * no search: how many of each the pan under test has yet to match. */
static std::int16_t twobytes[1 << 16];

/* The first of two words in byte order; either may be none. */
static const char *
least(const char *a, const char *b)
{
	if (a == nullptr)
		return b;
	return b == nullptr || mycmp(a, b) <= 0 ? a : b;
}

/* Sets the table's size for a correct pan of n words and the limit of
 * as many searches, and starts the count of slots passed over. */
static void
starttable(int n, int searches)
{
	int bits = tablebits(n);

	shift = 64 - bits;
	mask = (1U << bits) - 1;
	steps = 0;
	limit = stepsaword * searches;
}

/* Counts the n words of g, through twobytes or the table, until the
 * searches pass the limit; returns the slots it filled. */
static inline int
countwords(const pan &g, int n)
{
	int used = 0;

	for (int i = 0; i < n; i++) {
		std::uint16_t x = g.word[i];
		/* Its head, as headof makes it, with the marks kept: none
		 * is a word that goes on past eight bytes. */
		std::uint64_t v = load8(g.text + x), z = nulmarks(v);
		std::uint64_t h = v & (z - 1);
		if (h <= 0xffff) {
			twobytes[h]++;
			continue;
		}
		unsigned k = z == 0 ? findlong(g, g.text + x, h)
		                    : findshort(g, h, z ^ (z - 1));
		if (steps > limit)
			break;
		if (places[k] == 0) {
			places[k] = static_cast<std::uint16_t>(x + 1);
			inuse[used++] = static_cast<std::uint16_t>(k);
		}
		unmatched[k]++;
	}
	return used;
}

/*
 * Takes the n words of t off the counts of g's, one by one, until the
 * searches pass the limit. A word with none left to take is one too many,
 * and is given to toomany, which says whether to go on. An empty slot's
 * count is none, so a word not found is one too many; no count goes below
 * none.
 */
template <typename onextra>
static inline void
takewords(const pan &g, const pan &t, int n, onextra toomany)
{
	for (int i = 0; i < n; i++) {
		const char *p = wordat(t, i);
		std::uint64_t v = load8(p), z = nulmarks(v), h = v & (z - 1);
		std::int16_t *left;
		if (h <= 0xffff)
			left = &twobytes[h];
		else if (z == 0)
			left = &unmatched[findlong(g, p, h)];
		else
			left = &unmatched[findshort(g, h, z ^ (z - 1))];
		if (*left != 0) {
			--*left;
			continue;
		}
		if (steps > limit || !toomany(p))
			break;
	}
}

/* Empties both tables of the counts of g's n words; all is true unless
 * every count is known to be back to none. */
static void
cleartables(const pan &g, int n, int used, bool all)
{
	for (int i = 0; i < n && all; i++)
		twobytes[headof(wordat(g, i)) & 0xffff] = 0;
	for (int i = 0; i < used; i++) {
		places[inuse[i]] = 0;
		unmatched[inuse[i]] = 0;
	}
}

/*
 * Whether the pans g and t, of n words each, hold the same words as many
 * times each: g's are counted, and t's take them off one by one, through
 * twobytes or the table, until one is too many; untold once the searches
 * have passed over more slots than stepsaword a search. Both tables are
 * left empty.
 */
match
matchpan(const pan &g, const pan &t, int n)
{
	match m = matched;

	starttable(n, 2 * n);
	int used = countwords(g, n);
	if (steps <= limit)
		takewords(g, t, n, [&](const char *) {
			m = differs;
			return false;
		});
	/* Past the limit, a search gives up on the slot it has reached, so
	 * neither answer holds. */
	if (steps > limit)
		m = untold;
	/* Matched, every count is back to none; otherwise the correct
	 * pan's words say which to clear. */
	cleartables(g, n, used, m != matched);
	return m;
}

/* Counts a distinct word w, times more, into s, keeping it if it is
 * among the first in byte order. */
void
keepleast(surplus &s, const char *w, int times)
{
	int i = std::min(s.distinct, shownweights);

	s.distinct++;
	for (; i > 0 && mycmp(w, s.w[i - 1]) < 0; i--)
		if (i < shownweights) {
			s.w[i] = s.w[i - 1];
			s.times[i] = s.times[i - 1];
		}
	if (i < shownweights) {
		s.w[i] = w;
		s.times[i] = times;
	}
}

/* Counts the n words too many of a list, as runs of one word each, into
 * s; the list is put in byte order. */
static void
keepruns(surplus &s, const char **w, int n)
{
	for (int i = 1; i < n; i++) {
		const char *x = w[i];
		int k = i;
		for (; k > 0 && mycmp(x, w[k - 1]) < 0; k--)
			w[k] = w[k - 1];
		w[k] = x;
	}
	for (int i = 0, end; i < n; i = end) {
		for (end = i + 1; end < n && sameword(w[end], w[i]); end++)
			;
		keepleast(s, w[i], end - i);
	}
}

/*
 * What the pans g and t, of ng and nt words, lack of each other, counted
 * as the match counts: matched, differs, or untold once the searches pass
 * the limit. What t lacks is always told; what g lacks only if t has no
 * more than fewextra words too many, though the least of them is found
 * either way. Both tables are left empty.
 */
match
tallypans(const pan &g, int ng, const pan &t, int nt, tally &d)
{
	static const char *toomany[fewextra];
	int extras = 0;

	d.missing.distinct = 0;
	d.extra.distinct = 0;
	d.leastextra = nullptr;
	starttable(ng, ng + nt);
	int used = countwords(g, ng);
	if (steps <= limit)
		takewords(g, t, nt, [&](const char *p) {
			d.leastextra = least(d.leastextra, p);
			if (extras < fewextra)
				toomany[extras] = p;
			extras++;
			return true;
		});
	if (steps > limit) {
		cleartables(g, ng, used, true);
		return untold;
	}
	/* What is left of g's counts: in the table, and the rest in
	 * twobytes, which only g's words can say where to find. */
	int left = ng - (nt - extras);
	for (int i = 0; i < used && left > 0; i++) {
		int n = unmatched[inuse[i]];
		if (n > 0) {
			keepleast(d.missing, g.text + (places[inuse[i]] - 1),
			          n);
			left -= n;
		}
	}
	for (int i = 0; i < ng && left > 0; i++) {
		std::uint64_t h = headof(wordat(g, i));
		if (h <= 0xffff && twobytes[h] > 0) {
			keepleast(d.missing, wordat(g, i), twobytes[h]);
			left -= twobytes[h];
			twobytes[h] = 0;
		}
	}
	/* The scan has emptied twobytes. */
	cleartables(g, ng, used, false);
	d.extratold = extras <= fewextra;
	if (d.extratold)
		keepruns(d.extra, toomany, extras);
	return extras == 0 && ng == nt ? matched : differs;
}

/*
 * The word of t, of n words, at the first place where t and the pan it
 * was tallied against differ once both are sorted. If the least word that
 * differs is one too many, the sorted t has it where the other has a later
 * word; if it is one that t lacks, the sorted t has the next word of its
 * own there.
 */
const char *
firstwrong(const pan &t, int n, const tally &d)
{
	const char *lacking = d.missing.distinct > 0 ? d.missing.w[0] : nullptr;
	const char *next = nullptr;

	if (lacking == nullptr ||
	    (d.leastextra != nullptr && mycmp(d.leastextra, lacking) < 0))
		return d.leastextra;
	std::uint64_t kl = keyat(lacking), kn = 0;
	for (int i = 0; i < n; i++) {
		const char *p = wordat(t, i);
		std::uint64_t k = keyat(p);
		if (keybefore(lacking, kl, p, k) &&
		    (next == nullptr || keybefore(p, k, next, kn))) {
			next = p;
			kn = k;
		}
	}
	return next;
}
