#include <cstring>

#include "pancheck.h"

/* Byte order, as strcmp gives it, but inline where the sort needs it. */
int
mycmp(const char *a, const char *b)
{
	const auto *p = reinterpret_cast<const unsigned char *>(a);
	const auto *q = reinterpret_cast<const unsigned char *>(b);

	while (*p != '\0' && *p == *q) {
		p++;
		q++;
	}
	return *p - *q;
}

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
 * radix sort): each group is split by its next byte, and each part with
 * more than one word is a new group. Every group waiting holds at least
 * fewwords words and no two share a word, so the list of them is bounded.
 */
void
sortpan(pan &s, int n)
{
	static const char *moved[maxwords];
	static wordgroup todo[maxwords / fewwords + 1];
	int ntodo = 0;

	if (n < fewwords) {
		insertsort(s.word, n, 0);
		return;
	}
	todo[ntodo++] = {s.word, n, 0};
	while (ntodo > 0) {
		wordgroup g = todo[--ntodo];
		int count[256] = {}, at[256];

		if (!skipshared(g))
			continue;
		for (int i = 0; i < g.n; i++)
			count[byteat(g.w[i], g.d)]++;
		for (int c = 0, sum = 0; c < 256; c++) {
			at[c] = sum;
			sum += count[c];
		}
		for (int i = 0; i < g.n; i++)
			moved[at[byteat(g.w[i], g.d)]++] = g.w[i];
		std::memcpy(g.w, moved,
		            sizeof g.w[0] * static_cast<size_t>(g.n));
		/* Words that end here are equal; the others split by byte. */
		for (int c = 1, start = count[0]; c < 256; c++) {
			wordgroup part = {g.w + start, count[c], g.d + 1};
			start += count[c];
			if (part.n >= fewwords)
				todo[ntodo++] = part;
			else
				insertsort(part.w, part.n, part.d);
		}
	}
}
