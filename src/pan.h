/* SPDX-License-Identifier: MIT */
#ifndef PAN_H
#define PAN_H

#include <cstdint>

#include "textfile.h"

/* A word and the whitespace after it take at least two characters of a
 * read, so no read holds more than maxwords words and every count fits in
 * 16 bits. */
constexpr int maxwords = (linemax + 1) / 2;

/*
 * The weights on one pan: the line as read, its blanks made NULs so that
 * each word ends in place, and where each word begins, in line order. The
 * text has room for sixteen bytes read or written at its end, and the list
 * for the four starts that one step of the scan may write.
 */
struct pan {
	char text[linemax + 1 + 16];
	std::uint16_t word[maxwords + 4];
	bool cut;      /* the read stopped inside a line that goes on */
	bool lonecr;   /* a carriage return in it stood before other text
	                  than a line feed */
	bool afternul; /* weights followed a NUL, which ended its words */
};

/* The two answers' pans, and how many words each holds. */
extern pan good1, good2, test1, test2;
extern std::int16_t ng1, ng2, nt1, nt2;

std::int16_t parseline(textfile &f, pan &s);
int scanline8(pan &s, int len);
#ifdef __SSE2__
int scanline16(pan &s, int len);
#endif

/* Takes the words of the first len bytes of s.text, as wide a step at a
 * time as the machine has: eight bytes a step, the long equal words
 * (longequal) cost almost twice as much as sixteen. */
inline int
scanline(pan &s, int len)
{
#ifdef __SSE2__
	return scanline16(s, len);
#else
	return scanline8(s, len);
#endif
}

inline const char *
wordat(const pan &s, int i)
{
	return s.text + s.word[i];
}

#endif
