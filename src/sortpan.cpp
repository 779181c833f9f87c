/* SPDX-License-Identifier: MIT */
#include <algorithm>
#include <cstring>

#include "compare.h"
#include "word8.h"

/* Groups of fewer words than this are put in order by insertion: split
 * instead, 15 equal long words (longequal) cost 14% more. */
constexpr int fewwords = 16;

/*
 * The loops marked to be unrolled run once for each word of a group. Their
 * bodies are a few instructions, of which the loop's own count and branch
 * would otherwise be a third: the one-digit lines (worst) cost 12% more
 * without it.
 */

/* Words s.word[at] on that agree on their first d bytes, still to be put
 * in order. */
struct wordgroup {
	int at;
	int n;
	int d;
};

/* Whether word a comes before word b, their first d bytes being the same.
 * Short words differ in their first byte most often. */
static inline bool
before(const pan &s, std::uint16_t a, std::uint16_t b, int d)
{
	const auto *p = reinterpret_cast<const unsigned char *>(s.text) + d;

	if (p[a] != p[b])
		return p[a] < p[b];
	return p[a] != 0 &&
	       std::strcmp(s.text + a + d + 1, s.text + b + d + 1) < 0;
}

/* Puts a small group in order by insertion. */
static inline void
insertsort(pan &s, const wordgroup &g)
{
	std::uint16_t *w = s.word + g.at;

	for (int i = 1; i < g.n; i++) {
		std::uint16_t x = w[i];
		int k = i;
		for (; k > 0 && before(s, x, w[k - 1], g.d); k--)
			w[k] = w[k - 1];
		w[k] = x;
	}
}

/* Moves d on past the bytes that every word of g shares; false if they
 * are all one word. */
static bool
skipshared(const pan &s, wordgroup &g)
{
	const std::uint16_t *w = s.word + g.at;

	for (;;) {
		char c = s.text[w[0] + g.d];
#pragma GCC unroll 4
		for (int i = 1; i < g.n; i++)
			if (s.text[w[i] + g.d] != c)
				return true;
		if (c == '\0')
			return false;
		g.d++;
	}
}

/* The parts of a split that still need putting in order: those of two
 * or more words that go on past the byte split by. */
struct parts {
	int n;
	int start[256];
	int size[256];
};

/* Groups this large take every byte as a part, which costs less than
 * marking the bytes that occur; smaller ones mark them, so that the cost
 * follows the words: taking every byte, the sorted crowded lines (crowded)
 * cost 14% more. */
constexpr int largegroup = 256;

/* How many words of a group have each byte, and one of them for each. */
static int count[256];
static std::uint16_t one[256];
/* How many words of a group end right after each byte. */
static int endafter[256];

/*
 * Counts n words by their byte in text, marking in seen the bytes that
 * occur if asked to; returns nonzero if a word goes on past that byte. A
 * small group, marked, is taken to go on whatever its words, so that they
 * are always moved: telling for small groups too, the output where every
 * weight differs against a crowded correct answer (crowdeddifferkattis)
 * costs 2.4% more.
 */
template <bool mark>
static unsigned
countbytes(const std::uint16_t *w, int n, const unsigned char *text,
           std::uint64_t seen[4])
{
	unsigned more = 0;

#pragma GCC unroll 4
	for (int i = 0; i < n; i++) {
		std::uint16_t x = w[i];
		int c = text[x];
		count[c]++;
		one[c] = x;
		endafter[c] += text[x + 1] == 0;
		if constexpr (mark) {
			seen[c >> 6] |= 1ULL << (c & 63);
		} else {
			/* What follows a word that ends here is not its
			 * own; counted, it would only cost time. */
			more |= static_cast<unsigned>(text[x + 1] * c);
		}
	}
	return mark ? 1 : more;
}

/*
 * Puts the words of g in order of their byte at g.d. When every word of a
 * large group ends right after that byte, the words of a part are all one
 * word, so each part is filled with one of them and false is returned.
 * Otherwise the words are moved to their parts through spare: in each
 * part, those that end right after its byte come first and are made one
 * word, so that only the others are a group still to sort; those that end
 * at g.d are made one word too.
 */
static bool
split(pan &s, const wordgroup &g, parts &p)
{
	/* Where the next word of each byte goes: one that ends after it,
	 * and one that goes on. */
	static int next[2][256];
	static std::uint16_t spare[maxwords];
	static parts runs;
	std::uint16_t *w = s.word + g.at;
	const auto *text =
	    reinterpret_cast<const unsigned char *>(s.text) + g.d;
	std::uint64_t seen[4] = {0, 0, 0, 0};
	unsigned more;
	int sum = 0, ended, endsafter = 0;

	if (g.n >= largegroup)
		more = countbytes<false>(w, g.n, text, seen);
	else
		more = countbytes<true>(w, g.n, text, seen);
	ended = count[0];
	p.n = 0;
	runs.n = 0;
	/* Calls f for each byte that occurs, in order. */
	auto eachbyte = [&](auto f) {
		if (g.n >= largegroup) {
			for (int c = 0; c < 256; c++)
				if (count[c] != 0)
					f(c);
		} else {
			for (int k = 0; k < 4; k++)
				for (std::uint64_t m = seen[k]; m != 0;
				     m &= m - 1)
					f(k * 64 + __builtin_ctzll(m));
		}
	};
	if (more == 0) {
		eachbyte([&](int c) {
			std::fill(w + sum, w + sum + count[c], one[c]);
			sum += count[c];
			count[c] = 0;
			endafter[c] = 0;
		});
		return false;
	}
	eachbyte([&](int c) {
		int k = count[c];
		/* The words that end at g.d are all one, wherever they go. */
		int e = c == 0 ? 0 : endafter[c];
		count[c] = 0;
		endafter[c] = 0;
		next[0][c] = sum;
		next[1][c] = sum + e;
		endsafter += e;
		/* A part of one word, as most are past the first byte,
		 * needs neither; tested for first, the Kattis program costs
		 * 1.3% less when every weight differs (alldifferkattis). */
		if (k > 1) {
			if (e > 1) {
				runs.start[runs.n] = sum;
				runs.size[runs.n++] = e;
			}
			if (k - e > 1 && c != 0) {
				p.start[p.n] = sum + e;
				p.size[p.n++] = k - e;
			}
		}
		sum += k;
	});
	/* Where no word ends right after its byte, as in most groups of
	 * words of three bytes or more, each goes by its byte alone: by both,
	 * the sorted crowded lines (crowded) cost 5% more. */
	if (endsafter == 0) {
#pragma GCC unroll 4
		for (int i = 0; i < g.n; i++)
			spare[next[1][text[w[i]]]++] = w[i];
	} else {
#pragma GCC unroll 4
		for (int i = 0; i < g.n; i++) {
			std::uint16_t x = w[i];
			spare[next[text[x + 1] != 0][text[x]]++] = x;
		}
	}
	copybytes(w, spare, sizeof *w * static_cast<std::size_t>(g.n));
	std::fill(w, w + ended, one[0]);
	for (int i = 0; i < runs.n; i++) {
		std::uint16_t *r = w + runs.start[i];
		std::fill(r + 1, r + runs.size[i], r[0]);
	}
	return true;
}

/*
 * Puts a pan's words in byte order by their bytes from the front (an MSD
 * radix sort): each group is split by its next byte, and each part with
 * more than one word is a new group, put in order by insertion once it is
 * small. Every group waiting holds at least fewwords words and no two
 * share a word, so the list of them is bounded.
 */
void
sortpan(pan &s, int n)
{
	static wordgroup todo[maxwords / fewwords + 1];
	static parts p;
	int ntodo = 0;

	/* A few words are put in order with none of the bookkeeping, which
	 * keeps the example's run close to the process floor. */
	if (n < fewwords) {
		insertsort(s, {0, n, 0});
		return;
	}
	todo[ntodo++] = {0, n, 0};
	while (ntodo > 0) {
		wordgroup g = todo[--ntodo];

		if (g.n < fewwords) {
			insertsort(s, g);
			continue;
		}
		if (!skipshared(s, g)) {
			std::fill(s.word + g.at, s.word + g.at + g.n,
			          s.word[g.at]);
			continue;
		}
		if (!split(s, g, p))
			continue;
		for (int i = 0; i < p.n; i++) {
			wordgroup part = {g.at + p.start[i], p.size[i],
			                  g.d + 1};
			if (part.n >= fewwords)
				todo[ntodo++] = part;
			else
				insertsort(s, part);
		}
	}
}
