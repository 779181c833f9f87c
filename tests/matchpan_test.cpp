/* SPDX-License-Identifier: MIT */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "crowd.h"
#include "pans.h"

namespace
{

/* What the match makes of a correct pan and one under test. */
match
matchof(const words &correct, const words &test)
{
	auto g = std::make_unique<pan>(), t = std::make_unique<pan>();
	auto d = std::make_unique<tally>();
	layout(*g, correct);
	layout(*t, test);
	EXPECT_EQ(correct.size(), test.size());
	return tallypans(*g, static_cast<int>(correct.size()), *t,
	                 static_cast<int>(test.size()), *d);
}

struct shape {
	const char *name;
	std::string head; /* bytes every word starts with */
	int minlen;       /* of the rest */
	int maxlen;
	int alphabet;
};

void
PrintTo(const shape &c, std::ostream *os)
{
	*os << c.name;
}

class matchpantest : public testing::TestWithParam<shape>
{
      protected:
	std::mt19937 r{20261223};

	int pick(int n)
	{
		return std::uniform_int_distribution<int>(0, n - 1)(r);
	}

	std::string word(const shape &c)
	{
		std::string x = c.head;
		int len = c.minlen + pick(c.maxlen - c.minlen + 1);
		for (int k = 0; k < len; k++)
			x += static_cast<char>(c.alphabet > 100
			                           ? 0xff - pick(c.alphabet)
			                           : 'a' + pick(c.alphabet));
		return x;
	}
};

/* The same words in another order match; a word made a copy of another,
 * changed in its last byte or made a byte longer does not. */
TEST_P(matchpantest, matchesthesamewordsonly)
{
	const shape &c = GetParam();
	for (int round = 0; round < 20; round++) {
		words g;
		size_t chars = 0;
		for (int i = 0, n = 64 + pick(2000); i < n; i++) {
			std::string x = word(c);
			if ((chars += x.size() + 1) > linemax - 100)
				break;
			g.push_back(x);
		}
		words t = g;
		std::shuffle(t.begin(), t.end(), r);
		ASSERT_EQ(matchof(g, t), matched) << round;

		size_t at =
		    static_cast<size_t>(pick(static_cast<int>(t.size())));
		words copied = t;
		copied[at] = copied[(at + 1 + static_cast<size_t>(pick(10))) %
		                    copied.size()];
		if (std::count(g.begin(), g.end(), copied[at]) <
		    std::count(copied.begin(), copied.end(), copied[at])) {
			ASSERT_EQ(matchof(g, copied), differs) << round;
		}

		words changed = t;
		changed[at].back() = changed[at].back() == 'a' ? 'b' : 'a';
		if (std::count(g.begin(), g.end(), changed[at]) == 0) {
			ASSERT_EQ(matchof(g, changed), differs) << round;
		}

		/* A byte more, or one of the high bit alone, which a NUL
		 * is but for that bit. */
		for (char more : {'a', '\x80'}) {
			words longer = t;
			longer[at] += more;
			if (std::count(g.begin(), g.end(), longer[at]) == 0) {
				ASSERT_EQ(matchof(g, longer), differs) << round;
			}
		}
	}
}

INSTANTIATE_TEST_SUITE_P(
    pans, matchpantest,
    testing::Values(shape{"onebyte", "", 1, 1, 10},
                    shape{"twobytes", "", 1, 2, 26},
                    shape{"threetoeight", "", 3, 8, 4},
                    shape{"highbytes", "", 1, 4, 200},
                    shape{"eightshared", "abcdefgh", 0, 9, 3},
                    shape{"sixteenshared", "abcdefghijklmnop", 1, 17, 2},
                    shape{"long", "", 20, 60, 2}),
    [](const testing::TestParamInfo<shape> &i) { return i.param.name; });

/*
 * Long words that share their first eight bytes, as many as a read holds,
 * each in turn changed past them: wherever its search meets another word
 * with the same eight, the rest must tell them apart.
 */
TEST(matchpan, longwordscomparedinfull)
{
	words g;
	for (int i = 0; g.size() < 2400; i++)
		g.push_back("abcdefgh" + std::to_string(i));
	for (size_t at = 0; at < g.size(); at += 3) {
		words t = g;
		t[at] = "abcdefgh" + std::to_string(at + g.size());
		ASSERT_EQ(matchof(g, t), differs) << at;
	}
}

/*
 * Pans as full as a read holds: three-byte words alone, which fill the
 * table at its largest, and one-byte words with three-byte words among
 * them, which make a pan of far more words than the table holds. Each
 * matches itself shuffled, and not with a three-byte word changed.
 */
TEST(matchpan, fullpans)
{
	std::mt19937 r{20261224};
	auto letter = [&] { return static_cast<char>('a' + r() % 26); };
	for (int ones : {0, 12000}) {
		words g;
		size_t chars = 0;
		for (int i = 0; i < ones; i++, chars += 2)
			g.push_back(std::string(1, letter()));
		for (; chars + 4 <= linemax + 1U; chars += 4)
			g.push_back({letter(), letter(), letter()});
		words t = g;
		std::shuffle(t.begin(), t.end(), r);
		ASSERT_EQ(matchof(g, t), matched) << ones;
		for (size_t at = 0; at < t.size(); at += 997) {
			words changed = t;
			if (changed[at].size() != 3)
				continue;
			changed[at].back() = 'A';
			ASSERT_EQ(matchof(g, changed), differs) << ones << at;
		}
	}
}

/* A tally of pans that differ leaves no count behind: the next takes a
 * word of the first for one it lacks. */
TEST(matchpan, leavesnocountbehind)
{
	for (const std::string w : {"x", "xy", "xyz", "abcdefghijk"}) {
		words g(64, "a"), t(64, "b");
		g[0] = w;
		ASSERT_EQ(matchof(g, t), differs) << w;
		words a(64, "a"), b(64, "a");
		b[0] = w;
		ASSERT_EQ(matchof(a, b), differs) << w;
	}
}

/* The words one pan has more of than the other, each once with how many
 * more, in byte order. */
std::vector<std::pair<std::string, int>>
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
	return m;
}

/* What a surplus keeps of such a list: its first words and its size. */
std::pair<std::vector<std::pair<std::string, int>>, size_t>
kept(const std::vector<std::pair<std::string, int>> &all)
{
	return {{all.begin(),
	         all.begin() + std::min<std::ptrdiff_t>(
	                           shownweights,
	                           static_cast<std::ptrdiff_t>(all.size()))},
	        all.size()};
}

std::pair<std::vector<std::pair<std::string, int>>, size_t>
kept(const surplus &s)
{
	std::vector<std::pair<std::string, int>> m;
	for (int i = 0; i < s.distinct && i < shownweights; i++)
		m.emplace_back(s.w[i], s.times[i]);
	return {m, static_cast<size_t>(s.distinct)};
}

/*
 * What the counts tell of two large pans, one with up to a hundred and
 * fifty words changed, dropped or added, some of them the same new word:
 * each pan's surplus, as sorting would find it.
 */
TEST(tallypans, tellswhateachpanhasmoreof)
{
	std::mt19937 r{20261225};
	auto pick = [&](int n) {
		return std::uniform_int_distribution<int>(0, n - 1)(r);
	};
	auto word = [&] {
		std::string x;
		for (int k = 0, len = 1 + pick(6); k < len; k++)
			x += static_cast<char>(pick(4) ? 'a' + pick(3)
			                               : 0x80 + pick(128));
		return x;
	};
	for (int round = 0; round < 300; round++) {
		words g;
		for (int i = 0, n = 64 + pick(2000); i < n; i++)
			g.push_back(word());
		words t = g, fresh;
		for (int i = 0, n = 1 + pick(8); i < n; i++)
			fresh.push_back(word() + "z");
		for (int i = 0, n = pick(150); i < n; i++) {
			auto at = t.begin() + pick(static_cast<int>(t.size()));
			switch (pick(3)) {
			case 0:
				*at = fresh[static_cast<size_t>(
				    pick(static_cast<int>(fresh.size())))];
				break;
			case 1:
				t.erase(at);
				break;
			default:
				t.push_back(word());
			}
		}
		std::shuffle(t.begin(), t.end(), r);

		auto gp = std::make_unique<pan>(), tp = std::make_unique<pan>();
		layout(*gp, g);
		layout(*tp, t);
		auto d = std::make_unique<tally>();
		match m = tallypans(*gp, static_cast<int>(g.size()), *tp,
		                    static_cast<int>(t.size()), *d);
		auto lacks = more(g, t), adds = more(t, g);
		ASSERT_EQ(m, lacks.empty() && adds.empty() ? matched : differs)
		    << round;
		ASSERT_EQ(kept(d->missing), kept(lacks)) << round;
		ASSERT_EQ(kept(d->extra), kept(adds)) << round;
		/* Tallied the other way, what t lacks is what g had too many
		 * of, however many. */
		auto back = std::make_unique<tally>();
		tallypans(*tp, static_cast<int>(t.size()), *gp,
		          static_cast<int>(g.size()), *back);
		ASSERT_EQ(kept(back->missing), kept(adds)) << round;
		/* The tables are left empty: no count of a missing word is
		 * left for the next match to take. */
		for (size_t i = 0; i < lacks.size() && i < 10; i++) {
			words q(64, "q"), u = q;
			u[0] = lacks[i].first;
			ASSERT_EQ(matchof(q, u), differs) << round << " " << i;
		}
	}
}

/*
 * A correct pan whose count passes over a known number of slots: k words
 * whose searches start at one slot, after the others, whose searches
 * start at slots of their own away from it; the first three of two bytes,
 * one of them twice, which pass over none.
 */
struct crowdedpan {
	words w;
	int bits;
	int at;    /* where the k words' searches start */
	int steps; /* the slots its count passes over */
};

crowdedpan
crowdedof(int n, int k, size_t len)
{
	int bits = tablebits(n), at = (1 << bits) / 2;
	words w =
	    spread(bits, static_cast<size_t>(n - k), len, at - 1, at + k + 1);
	for (const std::string &x :
	     crowd(bits, at, static_cast<size_t>(k), len))
		w.push_back(x);
	std::copy_n(words{"zy", "zz", "zy"}.begin(), 3, w.begin());
	return {w, bits, at, k * (k - 1) / 2};
}

/* Words of len letters that are not in g and that keep accepts. */
template <class F>
words
newwords(const words &g, size_t len, size_t count, F keep)
{
	return wordswhere(
	    len, count,
	    [&](const std::string &x) {
		    return std::find(g.begin(), g.end(), x) == g.end() &&
		           keep(x);
	    },
	    1000000);
}

/*
 * The tables are empty again after a crowded pan: a pan laid out as its
 * first spread words, whose places are the same, is matched and tallied
 * against one with a word in place of another. A count left behind would
 * take the word twice.
 */
void
expectempty(const crowdedpan &g, int spread)
{
	words s(g.w.begin(), g.w.begin() + spread);
	s.resize(g.w.size(), "qq");
	words doubled = s, shortextra = s;
	doubled[0] = doubled[1];
	shortextra[2] = "ZA";
	for (const words &t : {doubled, shortextra}) {
		EXPECT_EQ(matchof(s, t), differs);
		auto sp = std::make_unique<pan>(), tp = std::make_unique<pan>();
		layout(*sp, s);
		layout(*tp, t);
		auto d = std::make_unique<tally>();
		auto n = static_cast<int>(s.size());
		EXPECT_EQ(tallypans(*sp, n, *tp, n, *d), differs);
		EXPECT_EQ(kept(d->missing), kept(more(s, t)));
		EXPECT_EQ(kept(d->extra), kept(more(t, s)));
	}
}

/*
 * A crowded correct pan, against itself shuffled, or with some of its
 * words replaced: by copies of the crowd's last word, each of which passes
 * over the rest of the crowd in the take, or by words that would crowd a
 * count of the words too many, with words of two bytes among them.
 */
struct crowdcase {
	const char *name;
	int n;
	int k;          /* words on one slot */
	int copies;     /* words replaced by copies of the crowd's last */
	int crowdextra; /* words replaced by others on one slot of their own */
	int shortextra; /* and by words of two bytes */
	bool crowded;   /* the count alone gives way */
	match tallied;
};

void
PrintTo(const crowdcase &c, std::ostream *os)
{
	*os << c.name;
}

class crowdtest : public testing::TestWithParam<std::tuple<crowdcase, int>>
{
};

/*
 * The count gives way to the sort once it passes over more slots than the
 * pan has words. The take of the same words passes over as many as the
 * count did, and the tally gives way once it passes over twice as many
 * more again as the pan has words. The words too many are sorted, so no choice
 * of them makes the tally give way. Up to each limit the answers are exact, and
 * past it the tables are left empty.
 */
TEST_P(crowdtest, givesupatitslimitsandnosooner)
{
	const auto &[c, len] = GetParam();
	const auto size = static_cast<size_t>(len);
	crowdedpan g = crowdedof(c.n, c.k, size);
	ASSERT_EQ(g.steps > c.n, c.crowded) << "not as named";

	words t = g.w;
	std::fill(t.begin(), t.begin() + c.copies, g.w.back());
	int extrabits = tablebits(c.crowdextra + c.shortextra);
	words extra =
	    newwords(g.w, size, static_cast<size_t>(c.crowdextra),
	             [&](const std::string &x) {
		             int h = home(x, g.bits);
		             return (h < g.at - 1 || h > g.at + c.k + 1) &&
		                    home(x, extrabits) == 1;
	             });
	std::copy(extra.begin(), extra.end(), t.begin() + c.copies);
	for (int i = 0; i < c.shortextra; i++)
		t[static_cast<size_t>(c.copies + c.crowdextra + i)] =
		    std::string("Z") + static_cast<char>('A' + i);
	std::mt19937 r(20261225);
	std::shuffle(t.begin(), t.end(), r);

	auto gp = std::make_unique<pan>(), tp = std::make_unique<pan>();
	layout(*gp, g.w);
	layout(*tp, t);
	auto d = std::make_unique<tally>();
	EXPECT_EQ(tallypans(*gp, c.n, *tp, c.n, *d), c.tallied);
	if (c.tallied != untold) {
		EXPECT_EQ(kept(d->missing), kept(more(g.w, t)));
		EXPECT_EQ(kept(d->extra), kept(more(t, g.w)));
	}
	expectempty(g, c.n - c.k);
}

INSTANTIATE_TEST_SUITE_P(
    crowded, crowdtest,
    testing::Combine(
        testing::Values(
            crowdcase{"countatlimit", 66, 12, 0, 0, 0, false, matched},
            crowdcase{"countpastlimit", 65, 12, 0, 0, 0, true, untold},
            crowdcase{"takeatlimit", 66, 12, 12, 0, 0, false, differs},
            crowdcase{"takepastlimit", 66, 12, 13, 0, 0, false, untold},
            crowdcase{"crowdingextra", 66, 11, 0, 6, 2, false, differs}),
        testing::Values(3, 8)),
    [](const testing::TestParamInfo<std::tuple<crowdcase, int>> &i) {
	    return std::get<0>(i.param).name + std::string("_") +
	           std::to_string(std::get<1>(i.param)) + "bytes";
    });

/*
 * Thousands of distinct words that each pan lacks, more than are gathered
 * before the least are cut down to ten, in rising, falling and shuffled
 * order, and with every other word in byte order coming after the batch
 * is first cut, between the least kept: the ten least and the counts are
 * as sorting would find them.
 */
TEST(tallypans, manywordsdifferinginanyorder)
{
	std::mt19937 r(20261228);
	words all =
	    wordswhere(3, 6000, [](const std::string &) { return true; });
	std::shuffle(all.begin(), all.end(), r);
	for (int order = 0; order < 4; order++) {
		words g(all.begin(), all.begin() + 3000),
		    t(all.begin() + 3000, all.end());
		t.resize(2990);
		t.insert(t.end(), g.begin(), g.begin() + 10);
		for (words *p : {&g, &t}) {
			if (order == 0 || order == 3)
				std::sort(p->begin(), p->end());
			if (order == 1)
				std::sort(p->rbegin(), p->rend());
			if (order == 3) {
				words first, then;
				for (size_t i = 0; i < p->size(); i++)
					(i % 2 ? first : then)
					    .push_back((*p)[i]);
				*p = first;
				p->insert(p->end(), then.begin(), then.end());
			}
		}
		auto gp = std::make_unique<pan>(), tp = std::make_unique<pan>();
		layout(*gp, g);
		layout(*tp, t);
		auto d = std::make_unique<tally>();
		ASSERT_EQ(tallypans(*gp, 3000, *tp, 3000, *d), differs)
		    << order;
		EXPECT_EQ(kept(d->missing), kept(more(g, t))) << order;
		EXPECT_EQ(kept(d->extra), kept(more(t, g))) << order;
	}
}

/* A correct pan that is matched, against one with no words or with one:
 * the table is sized for the correct pan, and all of it is missing. */
TEST(tallypans, againstnowords)
{
	words g = spread(tablebits(70), 70, 3, 0, -1);
	for (const words &t : {words{}, words{"zz"}, words{g[5]}}) {
		auto gp = std::make_unique<pan>(), tp = std::make_unique<pan>();
		layout(*gp, g);
		layout(*tp, t);
		auto d = std::make_unique<tally>();
		ASSERT_EQ(
		    tallypans(*gp, 70, *tp, static_cast<int>(t.size()), *d),
		    differs);
		EXPECT_EQ(kept(d->missing), kept(more(g, t)));
		EXPECT_EQ(kept(d->extra), kept(more(t, g)));
	}
}

/*
 * A small correct pan, which is sorted rather than matched, against an
 * output of hundreds of words more that share their first six bytes, and
 * some that end there or before, in every order: the merge's lists are as
 * sorting would find them. The sort takes those words past their six
 * bytes as a group of their own, whose keys are not the ones the merge
 * compares.
 */
TEST(samepans, mergeswordsthatsharesixbytes)
{
	std::mt19937 r(20261229);
	words g;
	for (int i = 0; i < 20; i++)
		g.push_back(nthword(static_cast<unsigned long>(i) * 7919, 4));
	for (int round = 0; round < 6; round++) {
		words t = g;
		for (int i = 0; i < 300 + 40 * round; i++)
			t.push_back("qqqqqq" + nthword(r() % 3000, 3));
		for (const char *w : {"qqqqqq", "qqqqq", "qqqqqr", "qqq"})
			t.push_back(w);
		t.push_back(g[3]);
		std::shuffle(t.begin(), t.end(), r);
		if (round % 2)
			std::sort(t.rbegin(), t.rend());
		auto gp = std::make_unique<pan>(), tp = std::make_unique<pan>();
		layout(*gp, g);
		layout(*tp, t);
		auto d = std::make_unique<tally>();
		ASSERT_FALSE(samepans(*gp, static_cast<int>(g.size()), *tp,
		                      static_cast<int>(t.size()), *d));
		EXPECT_EQ(kept(d->missing), kept(more(g, t))) << round;
		EXPECT_EQ(kept(d->extra), kept(more(t, g))) << round;
		/* The other way, the correct pan's words too sorted by keys. */
		layout(*gp, g);
		layout(*tp, t);
		ASSERT_FALSE(samepans(*tp, static_cast<int>(t.size()), *gp,
		                      static_cast<int>(g.size()), *d));
		EXPECT_EQ(kept(d->missing), kept(more(t, g))) << round;
		EXPECT_EQ(kept(d->extra), kept(more(g, t))) << round;
	}
}

} // namespace
