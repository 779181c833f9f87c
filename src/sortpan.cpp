/* SPDX-License-Identifier: MIT */
#include <algorithm>
#include <cstring>
#include <iterator>

#include "compare.h"
#include "word8.h"

/*
 * A pan's words are put in byte order a group at a time, a group being
 * words that agree on their first d bytes: fewer than fewwords words by
 * insertion, fewer than keyedwords split by their next byte (an MSD radix
 * sort), and more by the keys of their next six bytes (an LSD radix sort),
 * whose cost follows the number of words and of their bits that differ,
 * for any bytes in any order; where a few long words would make many
 * short ones take more passes, the words are put in order by their
 * lengths apart and merged. Each run of one word that a split, a count of
 * words of one or two bytes or a group of equal words shows is left as one
 * place repeated, which only saves time where sorted pans are compared.
 */

/* Groups of fewer words than this are put in order by insertion: split
 * instead, 15 equal long words (longequal) cost 2.7 times as much. */
constexpr int fewwords = 16;

/* Groups of this many words or more are put in order by their keys. Near
 * it the two cost about the same: 300 to 450 words of three letters cost 5%
 * less by their keys, and of random bytes 5% more. */
constexpr int keyedwords = 256;

/*
 * The loops marked to be unrolled run once for each word of a group. Their
 * bodies are a few instructions, of which the loop's own count and branch
 * would otherwise be a third: the one-digit lines (worst) cost 15% more
 * without it, and the crowded lines (crowded) 9%.
 */

/* Words s.word[at] on that agree on their first d bytes, still to be put
 * in order. */
struct wordgroup {
	int at;
	int n;
	int d;
};

/* The groups waiting to be put in order. Each holds at least fewwords
 * words and no two share a word, so the list is bounded. */
struct pending {
	int n;
	wordgroup g[maxwords / fewwords + 1];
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

/* Puts a group of two or more words in order now if it is small, or
 * leaves it in todo. */
static inline void
later(pan &s, pending &todo, const wordgroup &g)
{
	if (g.n >= fewwords)
		todo.g[todo.n++] = g;
	else
		insertsort(s, g);
}

/* Makes the n words from w one place, the first's, as they are one
 * word. */
static inline void
oneplace(std::uint16_t *w, int n)
{
	for (int k = 1; k < n; k++)
		w[k] = w[0];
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

/*
 * Puts the words of g, fewer than keyedwords, in order of their byte at
 * g.d, and leaves each part of two or more words that go on past it in
 * todo. The words that end at g.d are all one, and so are those of a part
 * that end right after its byte, which go first in it: each such run is
 * made one place. Without the second, the prefix chains (chainkattis),
 * which shed a word or two a byte, cost 12% more.
 */
static void
split(pan &s, wordgroup g, pending &todo)
{
	static int count[256], endafter[256];
	/* Where the next word of each byte goes: one that ends after it,
	 * and one that goes on. */
	static int next[2][256];
	static std::uint16_t spare[keyedwords];
	static wordgroup parts[keyedwords / 2], runs[keyedwords / 2];
	std::uint16_t *w = s.word + g.at;
	const auto *text =
	    reinterpret_cast<const unsigned char *>(s.text) + g.d;
	/* The bytes that occur, a bit each. */
	std::uint64_t seen[4] = {0, 0, 0, 0};
	int sum = 0, nparts = 0, nruns = 0;

#pragma GCC unroll 4
	for (int i = 0; i < g.n; i++) {
		std::uint16_t x = w[i];
		int c = text[x];
		count[c]++;
		endafter[c] += text[x + 1] == 0;
		seen[c >> 6] |= 1ULL << (c & 63);
	}
	for (int k = 0; k < 4; k++) {
		for (std::uint64_t m = seen[k]; m != 0; m &= m - 1) {
			int c = k * 64 + __builtin_ctzll(m);
			/* What follows a word that ends at g.d is not its
			 * own, and they are all one wherever they go. */
			int n = count[c], e = c != 0 ? endafter[c] : 0;
			int run = c != 0 ? e : n;
			if (run > 1)
				runs[nruns++] = {g.at + sum, run, 0};
			/* Those that end at g.d are a run already; as a
			 * part too they would only cost time. */
			if (c != 0 && n - e > 1)
				parts[nparts++] = {g.at + sum + e, n - e,
				                   g.d + 1};
			next[0][c] = sum;
			next[1][c] = sum + e;
			sum += n;
			count[c] = 0;
			endafter[c] = 0;
		}
	}
#pragma GCC unroll 4
	for (int i = 0; i < g.n; i++) {
		std::uint16_t x = w[i];
		spare[next[text[x + 1] != 0][text[x]]++] = x;
	}
	std::copy(spare, spare + g.n, w);
	for (int i = 0; i < nruns; i++)
		oneplace(s.word + runs[i].at, runs[i].n);
	for (int i = 0; i < nparts; i++)
		later(s, todo, parts[i]);
}

/* A pass of the sort by keys takes this many bits at most: a byte a pass,
 * the crowded lines (crowded, crowdedletters) cost 3.4% more. */
constexpr int digitbits = 12;

/*
 * Finds where the run of words of one key that starts at word i of the
 * group g ends, g's keys and places in order being v, and leaves the run
 * in todo if its words go on past the six bytes, a group from their
 * seventh. A word with a NUL in its six bytes is all in its key.
 */
static int
keyrun(pan &s, const wordgroup &g, const std::uint64_t *v, int i, pending &todo)
{
	int end = i + 1;

	while (end < g.n && ((v[end] ^ v[i]) & six) == 0)
		end++;
	if (goeson(v[i]))
		later(s, todo, {g.at + i, end - i, g.d + 6});
	return end;
}

/* The passes that n numbers whose bits that differ are vary take: each of
 * as many bits as there are numbers, about, so that the counts cost little
 * beside the numbers. */
static int
passesfor(std::uint64_t vary, int n)
{
	if (vary == 0)
		return 0;
	const int span = 64 - __builtin_clzll(vary) - __builtin_ctzll(vary);
	const int most =
	    std::min(digitbits, 31 - __builtin_clz(static_cast<unsigned>(n)));
	return (span + most - 1) / most;
}

/*
 * Puts the n numbers from, whose bits that differ are vary, in order a
 * digit at a time, from the last bits to the first, in passes of even
 * size, each keeping the order of the one before: the count of each digit
 * gives where its numbers go. to has room for n numbers; returns which of
 * the two holds them in order.
 */
static std::uint64_t *
keypasses(std::uint64_t *from, std::uint64_t *to, int n, std::uint64_t vary)
{
	static int at[1 << digitbits];
	const int passes = passesfor(vary, n);

	if (passes == 0)
		return from;
	const int low = __builtin_ctzll(vary);
	const int span = 64 - __builtin_clzll(vary) - low;
	const int bits = (span + passes - 1) / passes;
	const unsigned mask = (1U << bits) - 1;
	for (int shift = low; shift < low + span; shift += bits) {
#pragma GCC unroll 4
		for (int i = 0; i < n; i++)
			at[from[i] >> shift & mask]++;
		for (unsigned c = 0, sum = 0; c <= mask; c++) {
			unsigned k = static_cast<unsigned>(at[c]);
			at[c] = static_cast<int>(sum);
			sum += k;
		}
#pragma GCC unroll 4
		for (int i = 0; i < n; i++)
			to[at[from[i] >> shift & mask]++] = from[i];
		std::fill(at, at + mask + 1, 0);
		std::swap(from, to);
	}
	return from;
}

/* The bits of a key that hold a word's third byte, which is a NUL for
 * a word of one or two bytes. */
constexpr std::uint64_t thirdbyte = 0x0000ff0000000000ULL;

/*
 * The words of one or two bytes of a group, counted by their two bytes,
 * the first byte highest: how many of each, the place of one of them, and
 * a bit for each count that is not none, so that the counts are read in
 * order without reading every count.
 */
static std::uint16_t shortcount[1 << 16], shortplace[1 << 16];
static std::uint64_t shortseen[(1 << 16) / 64];

/* Merges into to the n numbers of x and y, each in order and each ended
 * by one greater than any; no number of one has the key of the other's. */
static void
mergekeys(const std::uint64_t *x, const std::uint64_t *y, int n,
          std::uint64_t *to)
{
#pragma GCC unroll 4
	for (int k = 0, i = 0, j = 0; k < n; k++) {
		std::uint64_t u = x[i], v = y[j];
		bool fromy = v < u;
		to[k] = fromy ? v : u;
		i += !fromy;
		j += fromy;
	}
}

/* The same for a word's fourth byte. */
constexpr std::uint64_t fourthbyte = 0x000000ff00000000ULL;

/*
 * Puts in order the n numbers of x, of words of three bytes or more, the
 * words of three bytes apart from the longer ones, each by the bits that
 * differ among them alone, and the two merged, so that a few long words
 * do not make the many of three bytes take the passes of six: together,
 * three-byte words with one in 100 of six bytes (longamongthreekattis)
 * cost 3% more, and the costliest such output found 4,987,449, within
 * 0.3% of the aim. y and z have room for n + 2 numbers; returns which of
 * x and y holds them in order.
 */
static std::uint64_t *
sortlong(std::uint64_t *x, std::uint64_t *y, std::uint64_t *z, int n)
{
	std::uint64_t midor = 0, midand = six, longor = 0, longand = six;
	int nmid = 0;

	/* The words of three bytes from the start, the longer ones after a
	 * slot for the number that ends the others. */
	for (int i = 0, nlong = n + 1; i < n; i++) {
		std::uint64_t k = x[i] & six;
		if ((k & fourthbyte) == 0) {
			y[nmid++] = x[i];
			midor |= k;
			midand &= k;
		} else {
			y[--nlong] = x[i];
			longor |= k;
			longand &= k;
		}
	}
	const int nlong = n - nmid;
	const std::uint64_t vary = (midor | longor) & ~(midand & longand);
	/* With one kind alone, the merge would only copy. */
	if (nmid == 0 || nlong == 0)
		return keypasses(x, y, n, vary);
	std::uint64_t *mids = keypasses(y, z, nmid, midor & ~midand);
	std::uint64_t *longs =
	    keypasses(y + nmid + 1, z + nmid + 1, nlong, longor & ~longand);
	mids[nmid] = ~std::uint64_t{0};
	longs[nlong] = ~std::uint64_t{0};
	mergekeys(mids, longs, n, x);
	return x;
}

/*
 * Puts the n numbers of a in order, the words of one or two bytes counted
 * by their bytes, the others by keypasses over the bits that differ among
 * them alone, and the two merged; b and m have room for n + 2 numbers.
 * Returns which of a and b holds them in order, each run of one short
 * word one number repeated. The bitmap is emptied as it is read: a bit
 * left would only cost time.
 */
static std::uint64_t *
bylength(std::uint64_t *a, std::uint64_t *b, std::uint64_t *m, int n)
{
	std::uint64_t longor = 0, longand = six;
	int nlong = 0;

	for (int i = 0; i < n; i++) {
		std::uint64_t k = a[i] & six;
		if ((k & thirdbyte) != 0) {
			b[nlong++] = a[i];
			longor |= k;
			longand &= k;
			continue;
		}
		unsigned v = static_cast<unsigned>(k >> 48);
		if (shortcount[v]++ == 0) {
			shortplace[v] = static_cast<std::uint16_t>(a[i]);
			shortseen[v / 64] |= std::uint64_t{1} << (v % 64);
		}
	}
	const std::uint64_t longvary = longor & ~longand;
	std::uint64_t *longs = passesfor(longvary, nlong) > 2
	                           ? sortlong(b, a, m, nlong)
	                           : keypasses(b, a, nlong, longvary);
	if (nlong == n)
		return longs;
	std::uint64_t *to = longs == a ? b : a;
	/* No short word's key is a long one's: the merge needs no more. */
	longs[nlong] = ~std::uint64_t{0};
	int k = 0, j = 0;
	for (unsigned x = 0; x < std::size(shortseen); x++) {
		for (std::uint64_t seen = shortseen[x]; seen != 0;
		     seen &= seen - 1) {
			unsigned v = x * 64 + static_cast<unsigned>(
			                          __builtin_ctzll(seen));
			std::uint64_t one =
			    std::uint64_t{v} << 48 | shortplace[v];
			while (longs[j] < one)
				to[k++] = longs[j++];
			for (int c = shortcount[v]; c > 0; c--)
				to[k++] = one;
			shortcount[v] = 0;
		}
		shortseen[x] = 0;
	}
	std::copy(longs + j, longs + nlong, to + k);
	return to;
}

/*
 * Puts the words of g in order of their six bytes from g.d, and leaves the
 * runs of words that agree on all six and go on in todo. Each word's key
 * and place go in one number, which keypasses puts in order. Where that
 * takes more than two passes, the words are put in order by their
 * lengths: all together, a few long words among many short ones have
 * every word take the passes of six bytes, and one-byte words with one in
 * 200 of six bytes (longamongshortkattis) cost 32% more. Kept out of line,
 * its loops keep their constants in registers: inlined, the crowded lines
 * (crowded) cost 1.3% more.
 */
__attribute__((noinline)) static void
sortkeys(pan &s, wordgroup g, pending &todo)
{
	static std::uint64_t a[maxwords + 2], b[maxwords + 2], m[maxwords + 2];
	std::uint16_t *w = s.word + g.at;
	std::uint64_t differ = 0;
	const std::uint64_t first = keyat(s.text + w[0] + g.d);
#pragma GCC unroll 4
	for (int i = 0; i < g.n; i++) {
		std::uint64_t k = keyat(s.text + w[i] + g.d);
		a[i] = (k & six) | w[i];
		differ |= k ^ first;
	}
	const std::uint64_t vary = differ & six;
	const int passes = passesfor(vary, g.n);
	std::uint64_t *from =
	    passes > 2 ? bylength(a, b, m, g.n) : keypasses(a, b, g.n, vary);
#pragma GCC unroll 4
	for (int i = 0; i < g.n; i++)
		w[i] = static_cast<std::uint16_t>(from[i]);
	/* The keys of a whole pan, which is the one group from its first
	 * byte, are kept for the merge: made there, the output where every
	 * weight differs against a crowded correct answer (crowdeddifferkattis)
	 * costs 11% more. */
	if (g.d == 0) {
#pragma GCC unroll 4
		for (int i = 0; i < g.n; i++)
			s.key[i] = from[i] & six;
		s.keyed = true;
	}
	/* Runs matter only where words go on: where none does, the search is
	 * spared, and runs of one word are left as they come. Searched and
	 * made one place, the output of one- and two-byte words that repeat
	 * (shortrunskattis) costs 9% more and the crowded lines (crowded)
	 * 6%. */
	if (!goeson(first | differ))
		return;
	/* A copy of the last key after it stops the search for a run there:
	 * testing for the end instead, six-letter words against a correct
	 * answer of one-byte words cost the Kattis program 4% more. */
	from[g.n] = from[g.n - 1];
	for (int i = 1; i < g.n; i++) {
		while (((from[i] ^ from[i - 1]) & six) != 0)
			i++;
		if (i < g.n)
			i = keyrun(s, g, from, i - 1, todo);
	}
}

/* Puts n words of one byte each in order: counted by their byte, each
 * count is filled with one of them, and their keys with its key. By their
 * keys instead, the one-digit lines (worst) cost 3.4 times as much; with
 * the keys made by the merge, the jury's lines for the one-digit wrong
 * answer (explained) cost twice as much. */
__attribute__((noinline)) static void
sortbytes(pan &s, int n)
{
	static int count[256];
	static std::uint16_t one[256];
	const auto *text = reinterpret_cast<const unsigned char *>(s.text);

#pragma GCC unroll 4
	for (int i = 0; i < n; i++) {
		std::uint16_t x = s.word[i];
		count[text[x]]++;
		one[text[x]] = x;
	}
	for (int c = 0, sum = 0; c < 256; c++) {
		std::fill(s.word + sum, s.word + sum + count[c], one[c]);
		std::fill(s.key + sum, s.key + sum + count[c],
		          std::uint64_t(c) << 56);
		sum += count[c];
		count[c] = 0;
	}
	s.keyed = true;
}

/* Puts the n words of s in order a group at a time, from the whole pan.
 * This and sortbytes are kept out of line, so that sortpan, which puts a
 * few words in order itself, saves fewer registers: inlined, the example
 * costs 14 instructions more. */
__attribute__((noinline)) static void
sortgroups(pan &s, int n)
{
	static pending todo;

	/* No run sorts a pan twice, but keys left from an earlier sort by
	 * another way would mislead the merge. */
	s.keyed = false;
	todo.n = 0;
	todo.g[todo.n++] = {0, n, 0};
	while (todo.n > 0) {
		wordgroup g = todo.g[--todo.n];

		if (!skipshared(s, g))
			oneplace(s.word + g.at, g.n);
		else if (g.n >= keyedwords)
			sortkeys(s, g, todo);
		else
			split(s, g, todo);
	}
}

void
sortpan(pan &s, int n)
{
	/* A few words are put in order with none of the bookkeeping, which
	 * keeps the example's run close to the process floor. */
	if (n < fewwords)
		insertsort(s, {0, n, 0});
	/* Words one blank apart, the last of one byte, are each of one. */
	else if (s.word[n - 1] - s.word[0] == 2 * (n - 1) &&
	         s.text[s.word[n - 1] + 1] == '\0')
		sortbytes(s, n);
	else
		sortgroups(s, n);
}
