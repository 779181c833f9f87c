/* SPDX-License-Identifier: MIT */
#ifndef CROWD_H
#define CROWD_H

/*
 * Words that crowd the tally's table under a seed the test chooses, found
 * by the tally's own hash: distinct words whose chains all start at one
 * slot, so that each one counted passes over all those before it, and
 * words that keep apart. Under any other seed they are ordinary words.
 */

#include <cstring>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "tally.h"

/* The slot where the chain of w starts under seed s in a table of 2^bits
 * slots; -1 for a word of one or two bytes, which is counted by its bytes. */
inline int
home(const std::string &w, const seed &s, int bits)
{
	/* As in a pan: the word, its NUL, and bytes to read past them. */
	char text[96] = {};
	if (w.size() + 24 > sizeof text)
		throw std::length_error("a word too long to crowd with");
	if (w.size() <= 2)
		return -1;
	std::memcpy(text, w.data(), w.size());
	sethash(s);
	return homeslot(text, bits);
}

/* The i-th word of len letters, in a fixed order. */
inline std::string
nthword(unsigned long i, size_t len)
{
	static const char letters[] =
	    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
	std::string w(len, 'a');
	for (size_t k = len; k-- > 0; i /= 52)
		w[k] = letters[i % 52];
	return w;
}

/* The first count words of len letters, from the i-th on, that keep
 * accepts. */
template <class F>
std::vector<std::string>
wordswhere(size_t len, size_t count, F keep, unsigned long i = 0)
{
	std::vector<std::string> w;
	for (; w.size() < count; i++) {
		if (i >> 40 != 0)
			throw std::runtime_error("no such words");
		std::string x = nthword(i, len);
		if (keep(x))
			w.push_back(x);
	}
	return w;
}

/* count words of len letters whose chains all start at slot at of a table
 * of 2^bits slots under seed s: counted, they pass over count (count - 1)
 * / 2 words. The same call gives the same words. */
inline std::vector<std::string>
crowd(const seed &s, int bits, int at, size_t count, size_t len)
{
	static std::map<
	    std::tuple<std::uint64_t, std::uint64_t, int, int, size_t>,
	    std::vector<std::string>>
	    found;
	std::vector<std::string> &w = found[{s.a, s.b, bits, at, len}];
	if (w.size() < count)
		w = wordswhere(len, count, [&](const std::string &x) {
			return home(x, s, bits) == at;
		});
	return {w.begin(), w.begin() + static_cast<long>(count)};
}

/* count words of len letters whose chains start at slots of their own
 * under seed s, none of them from lo to hi: counted, they pass over none. */
inline std::vector<std::string>
spread(const seed &s, int bits, size_t count, size_t len, int lo, int hi)
{
	std::set<int> taken;
	return wordswhere(len, count, [&](const std::string &w) {
		int h = home(w, s, bits);
		return (h < lo || h > hi) && taken.insert(h).second;
	});
}

#endif
