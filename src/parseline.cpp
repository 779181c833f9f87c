/* SPDX-License-Identifier: MIT */
#include <cstring>

#include "pan.h"
#include "word8.h"
#ifdef __SSE2__
#include <emmintrin.h>
#endif

pan good1, good2, test1, test2;
std::int16_t ng1, ng2, nt1, nt2;

static void
store8(char *p, std::uint64_t v)
{
	for (int i = 0; i < 8; i++)
		p[i] = static_cast<char>(v >> (8 * i));
}

/*
 * For each set of word starts in eight bytes, one bit a byte with the first
 * byte lowest: where they are, as four 16-bit numbers in one machine word,
 * and how many. A start follows a blank, so eight bytes hold four at most.
 */
struct startset {
	std::uint64_t at[256];
	unsigned char count[256];
};

static constexpr startset starts = [] {
	startset t{};
	for (int m = 0; m < 256; m++)
		for (int b = 0; b < 8; b++)
			if ((m >> b & 1) != 0 && t.count[m] < 4)
				t.at[m] |= std::uint64_t(b)
				           << (16 * t.count[m]++);
	return t;
}();

/* Writes where the words that start at the bits of m begin, the bytes
 * being those from at on; returns the list's new end. */
static std::uint16_t *
putstarts(std::uint16_t *w, unsigned m, int at)
{
	std::uint64_t four = starts.at[m] + static_cast<std::uint64_t>(at) *
	                                        0x0001000100010001ULL;

	for (int i = 0; i < 4; i++)
		w[i] = static_cast<std::uint16_t>(four >> (16 * i));
	return w + starts.count[m];
}

/*
 * The high bit of each byte of v that is one of the six whitespace
 * characters: space, or tab to carriage return (9 to 13). No sum carries
 * out of its byte.
 */
static std::uint64_t
blanks(std::uint64_t v)
{
	std::uint64_t x = v & low7;
	std::uint64_t from9 = x + (0x80 - 9) * ones;
	std::uint64_t from14 = x + (0x80 - 14) * ones;
	std::uint64_t space = ~((x ^ 0x20 * ones) + low7);

	return ((from9 & ~from14) | space) & ~v & high;
}

/*
 * Takes the words of the first len bytes of s.text eight bytes at a time:
 * every blank is made a NUL with one store, so that each word ends in
 * place, and each byte that begins a word after a blank is one word.
 */
int
scanline8(pan &s, int len)
{
	std::uint16_t *w = s.word;
	std::uint64_t before = high; /* a blank before the line */

	for (int at = 0; at < len; at += 8) {
		std::uint64_t v = load8(s.text + at);
		std::uint64_t b = blanks(v);
		if (len - at < 8)
			b |= high << (8 * (len - at));
		store8(s.text + at, v & ~((b >> 7) * 0xff));
		std::uint64_t first = ~b & (b << 8 | before >> 56) & high;
		before = b;
		/* The starts' bits gathered into one byte, the first lowest. */
		w = putstarts(w,
		              static_cast<unsigned>(
		                  (first >> 7) * 0x0102040810204080ULL >> 56),
		              at);
	}
	return static_cast<int>(w - s.word);
}

#ifdef __SSE2__
/* The same, sixteen bytes at a time. */
int
scanline16(pan &s, int len)
{
	std::uint16_t *w = s.word;
	unsigned before = 1; /* a blank before the line */
	const __m128i space = _mm_set1_epi8(' ');
	/* Tab to carriage return, moved to the lowest signed bytes. */
	const __m128i shift = _mm_set1_epi8(0x80 - 9);
	const __m128i below = _mm_set1_epi8(-128 + 5);

	for (int at = 0; at < len; at += 16) {
		auto *p = reinterpret_cast<__m128i *>(s.text + at);
		__m128i v = _mm_loadu_si128(p);
		__m128i b =
		    _mm_or_si128(_mm_cmpeq_epi8(v, space),
		                 _mm_cmplt_epi8(_mm_add_epi8(v, shift), below));
		_mm_storeu_si128(p, _mm_andnot_si128(b, v));
		auto mask = static_cast<unsigned>(_mm_movemask_epi8(b));
		if (len - at < 16)
			mask |= 0xffffU << (len - at);
		unsigned first = ~mask & (mask << 1 | before);
		before = mask >> 15;
		w = putstarts(w, first & 0xff, at);
		w = putstarts(w, first >> 8 & 0xff, at + 8);
	}
	return static_cast<int>(w - s.word);
}
#endif

/* Whether any of the n bytes from p is a weight's. */
static bool
anyword(const char *p, int n)
{
	for (int i = 0; i < n; i++)
		if (wordbyte(p[i]))
			return true;
	return false;
}

std::int16_t
parseline(textfile &f, pan &s)
{
	int len;

	s.cut = textline(f, s.text, len);
	s.lonecr = f.lonecr;
	/* A NUL ends the words of its line. */
	int words = static_cast<int>(std::strlen(s.text));
	s.afternul = words < len && anyword(s.text + words, len - words);
	return static_cast<std::int16_t>(scanline(s, words));
}
