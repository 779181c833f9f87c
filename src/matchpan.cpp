/* SPDX-License-Identifier: MIT */
#include "core.h"

/* The table has room for every word of the largest pan twice over, so
 * that a search stays short. */
constexpr int mostbits = 15;

/*
 * The distinct words of the correct pan by a hash of their bytes: the
 * first eight bytes of each (0: none, as no word is empty), its place,
 * and how many of it the pan under test has yet to match; and the slots
 * in use, to empty them after.
 */
static std::uint64_t heads[1 << mostbits];
static std::uint16_t places[1 << mostbits];
static std::int16_t unmatched[1 << mostbits];
static std::uint16_t inuse[maxwords];

/* A search that passes over more than this many slots a word, on average,
 * gives way to the sort, whatever the words. */
constexpr int stepsaword = 4;

constexpr std::uint64_t odd = 0x9e3779b97f4a7c15ULL;

/* The first eight bytes of a word from p, the first byte lowest, with the
 * bytes from its end on made NULs. */
static std::uint64_t
headof(const char *p)
{
	std::uint64_t v = load8(p);

	return v & (nulmarks(v) - 1);
}

/* Where a search ended: the slot, and how many it passed over. */
struct found {
	unsigned k;
	int steps;
};

/*
 * The slot of word p, of more than eight bytes and whose head is h, in
 * the table of g's words, or the empty slot where it would go; the table
 * is never more than half full, so an empty slot is always met, and the
 * search stops once it has passed over more than limit slots. Kept out of
 * line, so that short words need not pay for its registers.
 */
__attribute__((noinline)) static found
findlong(const pan &g, const char *p, std::uint64_t h, int shift, unsigned mask,
         int limit)
{
	std::uint64_t x = h * odd;
	int steps = 0;

	for (const char *q = p + 8;; q += 8) {
		std::uint64_t r = headof(q);
		x = (x ^ (x >> 29) ^ r) * odd;
		if (nulmarks(r) != 0)
			break;
	}
	for (auto k = static_cast<unsigned>(x >> shift);; k = (k + 1) & mask) {
		if (heads[k] == 0 ||
		    (heads[k] == h && sameword(g.text + places[k] + 8, p + 8)))
			return {k, steps};
		if (++steps > limit)
			return {k, steps};
	}
}

/*
 * Whether the pans g and t, of n words each, hold the same words as many
 * times each, by a table of g's words that t's take off one by one; untold
 * once the searches have passed over more slots than stepsaword a word.
 * The table is left empty.
 */
match
matchpan(const pan &g, const pan &t, int n)
{
	int used = 0, steps = 0, limit = stepsaword * 2 * n;
	match m = matched;

	constexpr int shift = 64 - mostbits;
	constexpr unsigned mask = (1U << mostbits) - 1;

	/* Its slot in the table, for word p, with h its head. */
	auto find = [&](const char *p, std::uint64_t &h) {
		std::uint64_t v = load8(p), z = nulmarks(v);
		h = v & (z - 1);
		if (z == 0) {
			found f = findlong(g, p, h, shift, mask, limit - steps);
			steps += f.steps;
			return f.k;
		}
		auto k = static_cast<unsigned>(h * odd >> shift);
		while (heads[k] != h && heads[k] != 0) {
			k = (k + 1) & mask;
			steps++;
		}
		return k;
	};
	int i = 0;
	for (; i < n && steps <= limit / 2; i++) {
		std::uint16_t x = g.word[i];
		std::uint64_t h;
		unsigned k = find(g.text + x, h);
		if (heads[k] != 0) {
			unmatched[k]++;
			continue;
		}
		heads[k] = h;
		places[k] = x;
		unmatched[k] = 1;
		inuse[used++] = static_cast<std::uint16_t>(k);
	}
	if (i < n)
		m = untold;
	for (i = 0; i < n && m == matched; i++) {
		std::uint64_t h;
		unsigned k = find(wordat(t, i), h);
		if (steps > limit)
			m = untold;
		else if (heads[k] == 0 || unmatched[k]-- == 0)
			m = differs;
	}
	for (i = 0; i < used; i++)
		heads[inuse[i]] = 0;
	return m;
}
