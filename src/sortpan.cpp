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

/* The groups waiting to be put in order. Each holds at least fewwords
 * words and no two share a word, so the list is bounded. */
struct pending {
	int n;
	wordgroup g[maxwords / fewwords + 1];
};

/* Puts a group of two or more words in order now if it is small, or
 * later. */
static inline void
later(pan &s, pending &todo, const wordgroup &g)
{
	if (g.n >= fewwords)
		todo.g[todo.n++] = g;
	else
		insertsort(s, g);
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

/* Groups of this many words or more are put in order by their next six
 * bytes at once. */
constexpr int keyedwords = 256;

/* A pass of the sort by keys takes this many bits at most. */
constexpr int digitbits = 12;

/* The bytes of a key of six bytes. */
constexpr std::uint64_t six = ~std::uint64_t{0xffff};

/*
 * Settles the run of words of one key that starts at word i of the group
 * g, whose keys and places in order are v, and returns where it ends. A
 * word with a NUL in its six bytes is all in its key, so the run is one
 * word; otherwise its words go on and are a group from their seventh byte.
 */
static int
keyrun(pan &s, const wordgroup &g, const std::uint64_t *v, int i, pending &todo)
{
	std::uint16_t *w = s.word + g.at;
	int end = i + 1;

	while (end < g.n && ((v[end] ^ v[i]) & six) == 0)
		end++;
	if ((v[i] >> 16 & 0xff) == 0)
		std::fill(w + i + 1, w + end, w[i]);
	else
		later(s, todo, {g.at + i, end - i, g.d + 6});
	return end;
}

/*
 * Puts the words of g in order of their six bytes from g.d, and leaves
 * those that agree on all six and go on past them as groups in todo. The
 * key of six bytes leaves its low 16 bits free for the word's place, so
 * both go in one number; those are put in order a byte of the key at a
 * time, from the last byte that differs to the first (an LSD radix sort),
 * each pass keeping the order of the one before.
 */
static void
sortkeys(pan &s, wordgroup g, pending &todo)
{
	static std::uint64_t a[maxwords + 1], b[maxwords + 1];
	static int at[1 << digitbits];
	std::uint16_t *w = s.word + g.at;
	std::uint64_t *from = a, *to = b, differ = 0;
	const std::uint64_t first = keyat(s.text + w[0] + g.d);
	/* As many bits a pass as the group has words, about: the counts
	 * then cost little beside the words. */
	const int bits =
	    std::min(digitbits, 31 - __builtin_clz(static_cast<unsigned>(g.n)));
	const unsigned mask = (1U << bits) - 1;

#pragma GCC unroll 4
	for (int i = 0; i < g.n; i++) {
		std::uint64_t k = keyat(s.text + w[i] + g.d);
		a[i] = (k & six) | w[i];
		differ |= k ^ first;
	}
	differ &= six;
	for (int shift = 16; shift < 64 && differ >> shift != 0;
	     shift += bits) {
		/* Each word's digit differs from the first word's only in the
		 * bits of m, so it lies from lo to lo | m. */
		unsigned m = static_cast<unsigned>(differ >> shift) & mask;
		unsigned lo = static_cast<unsigned>(first >> shift) & mask & ~m;
		if (m == 0)
			continue;
#pragma GCC unroll 4
		for (int i = 0; i < g.n; i++)
			at[from[i] >> shift & mask]++;
#pragma GCC unroll 4
		for (unsigned c = lo, sum = 0; c <= (lo | m); c++) {
			unsigned k = static_cast<unsigned>(at[c]);
			at[c] = static_cast<int>(sum);
			sum += k;
		}
#pragma GCC unroll 4
		for (int i = 0; i < g.n; i++)
			to[at[from[i] >> shift & mask]++] = from[i];
		std::fill(at + lo, at + (lo | m) + 1, 0);
		std::swap(from, to);
	}
#pragma GCC unroll 4
	for (int i = 0; i < g.n; i++)
		w[i] = static_cast<std::uint16_t>(from[i]);
	/* A copy of the last key after it ends the search for a run. */
	from[g.n] = from[g.n - 1];
	for (int i = 1; i < g.n; i++) {
		while (((from[i] ^ from[i - 1]) & six) != 0)
			i++;
		if (i < g.n)
			i = keyrun(s, g, from, i - 1, todo);
	}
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
	static pending todo;
	static parts p;

	/* A few words are put in order with none of the bookkeeping, which
	 * keeps the example's run close to the process floor. */
	if (n < fewwords) {
		insertsort(s, {0, n, 0});
		return;
	}
	/* Words of one byte each, one blank apart, take one split. */
	const bool bytewords = s.word[n - 1] - s.word[0] == 2 * (n - 1);
	todo.n = 0;
	todo.g[todo.n++] = {0, n, 0};
	while (todo.n > 0) {
		wordgroup g = todo.g[--todo.n];

		if (g.n < fewwords) {
			insertsort(s, g);
			continue;
		}
		if (!skipshared(s, g)) {
			std::fill(s.word + g.at, s.word + g.at + g.n,
			          s.word[g.at]);
			continue;
		}
		if (g.n >= keyedwords && !bytewords) {
			sortkeys(s, g, todo);
			continue;
		}
		if (!split(s, g, p))
			continue;
		for (int i = 0; i < p.n; i++)
			later(s, todo, {g.at + p.start[i], p.size[i], g.d + 1});
	}
}
