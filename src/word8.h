/* SPDX-License-Identifier: MIT */
#ifndef WORD8_H
#define WORD8_H

#include <cstdint>
#include <cstring>

/*
 * A word is its bytes up to a NUL, followed by more of its pan's text, so
 * eight bytes can always be read from its start. These helpers take them
 * as one number.
 */

/* Eight bytes as one number, the first byte lowest, on every machine. */
inline std::uint64_t
load8(const char *p)
{
	const auto *b = reinterpret_cast<const unsigned char *>(p);
	return std::uint64_t{b[0]} | std::uint64_t{b[1]} << 8 |
	       std::uint64_t{b[2]} << 16 | std::uint64_t{b[3]} << 24 |
	       std::uint64_t{b[4]} << 32 | std::uint64_t{b[5]} << 40 |
	       std::uint64_t{b[6]} << 48 | std::uint64_t{b[7]} << 56;
}

constexpr std::uint64_t ones = 0x0101010101010101ULL;
constexpr std::uint64_t high = 0x8080808080808080ULL;
constexpr std::uint64_t low7 = 0x7f7f7f7f7f7f7f7fULL;

/*
 * A mark, the high bit, on each NUL byte of v, the first byte lowest. The
 * lowest mark is exact; above it a byte may be marked falsely, but only
 * where its high bit is clear.
 */
inline std::uint64_t
nulmarks(std::uint64_t v)
{
	return (v - ones) & ~v & high;
}

/* The first eight bytes of a word from p, the first byte lowest, with the
 * bytes from its end on made NULs. */
inline std::uint64_t
headof(const char *p)
{
	std::uint64_t x = load8(p);

	/* Less one, the marks keep every bit before the first NUL and past
	 * it only other marks, which fall where x's high bits are clear. */
	return x & (nulmarks(x) - 1);
}

/* The same, the first byte highest: two words compare as these numbers
 * do, unless both go on past the eight. */
inline std::uint64_t
keyat(const char *p)
{
	return __builtin_bswap64(headof(p));
}

/* Whether word a comes before word b, their keys being ka and kb. */
inline bool
keybefore(const char *a, std::uint64_t ka, const char *b, std::uint64_t kb)
{
	if (ka != kb)
		return ka < kb;
	return (ka & 0xff) != 0 && std::strcmp(a + 8, b + 8) < 0;
}

#endif
