/* SPDX-License-Identifier: MIT */
#include <algorithm>
#include <utility>

#include "core.h"

/* Groups of fewer words than this are put in order by insertion. */
constexpr int fewwords = 16;

/* Words that agree on their first d bytes, still to be put in order. */
struct wordgroup {
	const char **w;
	int n;
	int d;
};

static int
byteat(const char *w, int d)
{
	return static_cast<unsigned char>(w[d]);
}

static void
insertsort(const char **w, int n, int d)
{
	for (int i = 1; i < n; i++) {
		const char *x = w[i];
		int k = i;
		for (; k > 0 && mycmp(w[k - 1] + d, x + d) > 0; k--)
			w[k] = w[k - 1];
		w[k] = x;
	}
}

/* Moves d on past the bytes that every word of g shares; false if they
 * are all one word. */
static bool
skipshared(wordgroup &g)
{
	for (;;) {
		int c = byteat(g.w[0], g.d);
		for (int i = 1; i < g.n; i++)
			if (byteat(g.w[i], g.d) != c)
				return true;
		if (c == 0)
			return false;
		g.d++;
	}
}

/*
 * Puts a pan's words in byte order by their bytes from the front (an MSD
 * radix sort): each group is split by its next byte in place, each word
 * moved straight to its part, and each part with more than one word is a
 * new group. Every group waiting holds at least fewwords words and no two
 * share a word, so the list of them is bounded.
 */
void
sortpan(pan &s, int n)
{
	static wordgroup todo[maxwords / fewwords + 1];
	static int count[256];
	int ntodo = 0;

	if (n < fewwords) {
		insertsort(s.word, n, 0);
		return;
	}
	todo[ntodo++] = {s.word, n, 0};
	while (ntodo > 0) {
		wordgroup g = todo[--ntodo];
		int next[256], end[256];
		int lo = 255, hi = 0;

		if (!skipshared(g))
			continue;
		for (int i = 0; i < g.n; i++) {
			int c = byteat(g.w[i], g.d);
			count[c]++;
			lo = std::min(lo, c);
			hi = std::max(hi, c);
		}
		for (int c = lo, sum = 0; c <= hi; c++) {
			next[c] = sum;
			sum += count[c];
			end[c] = sum;
			count[c] = 0;
		}
		for (int c = lo; c <= hi; c++) {
			while (next[c] < end[c]) {
				const char *x = g.w[next[c]];
				int b;
				while ((b = byteat(x, g.d)) != c)
					std::swap(x, g.w[next[b]++]);
				g.w[next[c]++] = x;
			}
		}
		/* Words that end here are equal; the others split by byte. */
		for (int c = std::max(lo, 1), start = lo == 0 ? end[0] : 0;
		     c <= hi; c++) {
			wordgroup part = {g.w + start, end[c] - start, g.d + 1};
			start = end[c];
			if (part.n >= fewwords)
				todo[ntodo++] = part;
			else
				insertsort(part.w, part.n, part.d);
		}
	}
}
