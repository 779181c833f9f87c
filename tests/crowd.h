/* SPDX-License-Identifier: MIT */
#ifndef CROWD_H
#define CROWD_H

/*
 * Words that crowd the match's table, found by the match's own hash:
 * distinct words whose searches all start at one slot, so that each one
 * counted passes over all those before it, and words that keep apart.
 */

#include <cstring>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

/* The match's own, from the core. They are declared here alone, so that
 * tests that run the programs from outside need none of its names. */
int tablebits(int n);
int homeslot(const char *w, int bits);

/* The slot where the search for w starts in a table of 2^bits slots; -1
 * for a word of one or two bytes, which is counted by its bytes. */
inline int
home(const std::string &w, int bits)
{
	/* As in a pan: the word, its NUL, and bytes to read past them. */
	char text[64] = {};
	if (w.size() + 24 > sizeof text)
		throw std::length_error("a word too long to crowd with");
	std::memcpy(text, w.data(), w.size());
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

/* count words of len letters whose searches all start at slot at of a
 * table of 2^bits slots: counted, they pass over count (count - 1) / 2
 * slots. The same call gives the same words. */
inline std::vector<std::string>
crowd(int bits, int at, size_t count, size_t len)
{
	static std::map<std::tuple<int, int, size_t>, std::vector<std::string>>
	    found;
	std::vector<std::string> &w = found[{bits, at, len}];
	if (w.size() < count)
		w = wordswhere(len, count, [&](const std::string &x) {
			return home(x, bits) == at;
		});
	return {w.begin(), w.begin() + static_cast<long>(count)};
}

/* count words of len letters whose searches start at slots of their own,
 * none of them from lo to hi: counted, they pass over none. */
inline std::vector<std::string>
spread(int bits, size_t count, size_t len, int lo, int hi)
{
	std::set<int> taken;
	return wordswhere(len, count, [&](const std::string &w) {
		int h = home(w, bits);
		return (h < lo || h > hi) && taken.insert(h).second;
	});
}

/* Words to add to a pan of n words so that counting them all passes its
 * limit: so many on one slot that the count passes over more slots than
 * the pan then has words. */
inline std::vector<std::string>
overcrowd(size_t n, size_t len)
{
	size_t k = 2;
	while (k * (k - 1) / 2 <= n + k)
		k++;
	int bits = tablebits(static_cast<int>(n + k));
	return crowd(bits, (1 << bits) / 3, k, len);
}

#endif
