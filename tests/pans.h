/* SPDX-License-Identifier: MIT */
#ifndef PANS_H
#define PANS_H

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tally.h"

using words = std::vector<std::string>;

/* Lays the words out in a pan as a read would: each ends in a NUL, and
 * the list holds where each begins, in line order. */
inline void
layout(pan &s, const words &w)
{
	char *at = s.text;
	size_t chars = 0;
	for (const std::string &x : w)
		chars += x.size() + 1;
	EXPECT_LE(chars, linemax + 1U) << "more than one read holds";
	for (size_t i = 0; i < w.size(); i++) {
		std::memcpy(at, w[i].c_str(), w[i].size() + 1);
		s.word[i] = static_cast<std::uint16_t>(at - s.text);
		at += w[i].size() + 1;
	}
}

/* A list of weights, each with how many more, and how many in all. */
using listed = std::pair<std::vector<std::pair<std::string, int>>, size_t>;

inline listed
kept(const surplus &s)
{
	std::vector<std::pair<std::string, int>> m;
	for (int i = 0; i < s.distinct && i < shownweights; i++)
		m.emplace_back(s.w[i], s.times[i]);
	return {m, static_cast<size_t>(s.distinct)};
}

/* What a surplus keeps of the words a has more of than b, as sorting
 * finds them: the first ten in byte order and how many there are. */
inline listed
more(const words &a, const words &b)
{
	std::map<std::string, int> left;
	for (const std::string &w : a)
		left[w]++;
	for (const std::string &w : b)
		left[w]--;
	std::vector<std::pair<std::string, int>> m;
	for (const auto &[w, n] : left)
		if (n > 0)
			m.emplace_back(w, n);
	size_t all = m.size();
	m.resize(std::min<size_t>(all, shownweights));
	return {m, all};
}

/* The word of t at the first place where g and t differ once both are
 * in byte order; none if they are the same or t ends first. */
inline std::string
firstdiffering(words g, words t)
{
	std::sort(g.begin(), g.end());
	std::sort(t.begin(), t.end());
	for (size_t i = 0; i < t.size(); i++)
		if (i >= g.size() || g[i] != t[i])
			return t[i];
	return "";
}

/* A seed of random bits, under which ordinary words spread. */
constexpr seed randomseed = {0xd1b54a32d192ed03ULL, 0x8cb92ba72f3d8dd7ULL};

/* What the tally makes of two pans under seed s. */
struct tallied {
	bool same;
	listed missing;
	listed extra;
	std::string first; /* firstwrong, where the pans differ */
	int counts;
};

inline tallied
tallyof(const words &g, const words &t, const seed &s = randomseed)
{
	auto gp = std::make_unique<pan>(), tp = std::make_unique<pan>();
	auto d = std::make_unique<tally>();
	layout(*gp, g);
	layout(*tp, t);
	sethash(s);
	bool same = samepans(*gp, static_cast<int>(g.size()), *tp,
	                     static_cast<int>(t.size()), *d);
	const char *first = same ? nullptr : firstwrong(*d);
	return {same, kept(d->missing), kept(d->extra),
	        first != nullptr ? first : "", d->counts};
}

/* The same, with what each must be, as sorting finds it. */
inline void
expecttally(const words &g, const words &t, const seed &s = randomseed)
{
	tallied got = tallyof(g, t, s);
	listed lacks = more(g, t), adds = more(t, g);
	EXPECT_EQ(got.same, lacks.second == 0 && adds.second == 0);
	EXPECT_EQ(got.missing, lacks);
	EXPECT_EQ(got.extra, adds);
	if (!got.same && g.size() == t.size()) {
		EXPECT_EQ(got.first, firstdiffering(g, t));
	}
}

#endif
