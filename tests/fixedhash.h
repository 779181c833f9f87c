/* SPDX-License-Identifier: MIT */
#ifndef FIXEDHASH_H
#define FIXEDHASH_H

/*
 * The table's hash as pancheck 1.3.0 had it, fixed and public, so that
 * anyone could compute words that crowd one slot: the benchmark's crafted
 * inputs and the pairs that once fooled it are made with it.
 */

#include <cstdint>
#include <string>

namespace fixedhash
{

constexpr std::uint64_t odd = 0x9e3779b97f4a7c15ULL;

/* The table's size for a pan of n words, as a power of two. */
inline int
tablebits(int n)
{
	int bits = 0;
	while (bits < 15 && (1 << bits) < n * 5 / 2)
		bits++;
	return bits;
}

/* Eight bytes of w from at, the first lowest, zero past its end. */
inline std::uint64_t
eight(const std::string &w, size_t at)
{
	std::uint64_t v = 0;
	for (size_t k = 0; k < 8 && at + k < w.size(); k++)
		v |= std::uint64_t{static_cast<unsigned char>(w[at + k])}
		     << (8 * k);
	return v;
}

/* The slot where the search for w started in a table of 2^bits slots;
 * -1 for a word of one or two bytes, which had none. */
inline int
homeslot(const std::string &w, int bits)
{
	if (w.size() <= 2)
		return -1;
	std::uint64_t x = eight(w, 0) * odd;
	if (w.size() >= 8)
		for (size_t at = 8;; at += 8) {
			std::uint64_t r = eight(w, at);
			x = (x ^ (x >> 29) ^ r) * odd;
			if (w.size() < at + 8)
				break;
		}
	return static_cast<int>(x >> (64 - bits));
}

} // namespace fixedhash

#endif
