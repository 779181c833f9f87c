/* SPDX-License-Identifier: MIT */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "crowd.h"
#include "pans.h"

namespace
{

/* Seeds of every kind: small, large, with the multiplier even before it is
 * made odd, and with a point of zero. */
const std::vector<seed> seeds = {
    {1, 2},
    {0, 0},
    {0x9e3779b97f4a7c15ULL, 0xffffffffffffffffULL},
    {0x123456789abcdef0ULL, 0x00000000ffffffffULL}};

struct shape {
	const char *name;
	int count;        /* at most */
	std::string head; /* bytes that most words start with */
	int minlen;       /* bytes of the rest at least */
	int maxlen;       /* and at most */
	int alphabet;     /* how many different bytes it is made of */
	bool highbytes;   /* bytes from 0xff down */
};

void
PrintTo(const shape &c, std::ostream *os)
{
	*os << c.name;
}

class tallytest : public testing::TestWithParam<shape>
{
      protected:
	std::mt19937 r{20261223};

	int pick(int n)
	{
		return std::uniform_int_distribution<int>(0, n - 1)(r);
	}

	std::string word(const shape &c)
	{
		std::string x = pick(8) > 0 ? c.head : "";
		int len = c.minlen + pick(c.maxlen - c.minlen + 1);
		for (int k = 0; k < len; k++) {
			int b = pick(c.alphabet);
			x +=
			    static_cast<char>(c.highbytes ? 0xff - b : '0' + b);
		}
		return x.empty() ? "0" : x;
	}

	words pan(const shape &c)
	{
		words w;
		int budget = linemax;
		for (int i = 0, n = pick(c.count + 1); i < n; i++) {
			std::string x = word(c);
			budget -= static_cast<int>(x.size()) + 1;
			if (budget < 0)
				break;
			w.push_back(x);
		}
		return w;
	}
};

/*
 * Random pans of one shape against themselves shuffled, and with a word
 * made a copy of another, changed in its last byte, made a byte longer
 * (or one of the high bit alone, which a NUL is but for that bit) or a
 * byte shorter: the verdict, both lists and the word named are as sorting
 * finds them, under every seed.
 */
TEST_P(tallytest, agreeswithasortofthewords)
{
	const shape &c = GetParam();
	for (int round = 0; round < 24; round++) {
		words g = pan(c), t = g;
		std::shuffle(t.begin(), t.end(), r);
		const seed &s =
		    seeds[static_cast<size_t>(round) % seeds.size()];
		expecttally(g, t, s);
		if (t.empty())
			continue;
		size_t at =
		    static_cast<size_t>(pick(static_cast<int>(t.size())));
		words copied = t, changed = t, longer = t, high = t,
		      shorter = t;
		copied[at] =
		    t[static_cast<size_t>(pick(static_cast<int>(t.size())))];
		changed[at].back() = static_cast<char>(changed[at].back() ^ 1);
		longer[at] += 'a';
		high[at] += '\x80';
		if (shorter[at].size() > 1)
			shorter[at].pop_back();
		for (const words *u :
		     {&copied, &changed, &longer, &high, &shorter})
			expecttally(g, *u, s);
		ASSERT_FALSE(HasFailure()) << round;
	}
}

INSTANTIATE_TEST_SUITE_P(
    pans, tallytest,
    testing::Values(
        shape{"none", 0, "", 1, 1, 10, false},
        shape{"oneword", 1, "", 1, 20, 10, false},
        shape{"fewshort", 15, "", 1, 3, 10, false},
        shape{"onedigit", maxwords, "", 1, 1, 10, false},
        shape{"twobytes", 4000, "", 1, 2, 26, false},
        shape{"digits", 3276, "", 1, 10, 10, false},
        shape{"threetoeight", 3000, "", 3, 8, 4, false},
        shape{"manyequal", 5000, "", 1, 2, 2, false},
        shape{"allequal", 9000, "", 1, 1, 1, false},
        shape{"long", 60, "", 20, 500, 4, false},
        shape{"highbytes", 2000, "", 1, 4, 200, true},
        shape{"prefixesofeachother", 3000, "", 1, 6, 1, false},
        shape{"sevenshared", 300, "abcdefg", 0, 9, 3, false},
        shape{"eightshared", 300, "abcdefgh", 0, 9, 3, false},
        shape{"sixteenshared", 40, "abcdefghijklmnop", 1, 17, 2, false},
        shape{"longsharedprefix", 40, std::string(700, 'p'), 1, 3, 2, false}),
    [](const testing::TestParamInfo<shape> &i) { return i.param.name; });

/*
 * Words of every byte value, alone, after another byte and before one,
 * and pans of words of one byte each one blank apart, of sizes around 256
 * and a full line: each once.
 */
TEST(tally, everybytevalue)
{
	words w;
	for (int c = 255; c >= 1; c--) {
		const char b = static_cast<char>(c);
		w.emplace_back(1, b);
		w.push_back(w.back());
		w.back() += static_cast<char>(256 - c);
		w.emplace_back("q");
		w.back() += b;
	}
	words t = w;
	std::reverse(t.begin(), t.end());
	expecttally(w, t);
	t.back() = "q";
	expecttally(w, t);

	std::mt19937 r(20261227);
	for (size_t n : {255, 256, 257, 16383}) {
		words g, u;
		for (size_t i = 0; i < n; i++)
			g.emplace_back(1, static_cast<char>(1 + r() % 255));
		u = g;
		std::shuffle(u.begin(), u.end(), r);
		expecttally(g, u);
		u[r() % n] = "\xff\xff";
		expecttally(g, u);
		expecttally(u, g);
		u.back() = "!";
		expecttally(u, g);
	}
}

/*
 * Words that are each a prefix of the next, and runs of one byte of every
 * length to past 16, one of them broken by another byte at each place:
 * words that share all but their end are told apart.
 */
TEST(tally, prefixchainsandruns)
{
	std::mt19937 r(20261224);
	words chain;
	for (size_t i = 1; i <= 240; i++) {
		chain.push_back(std::string(i, 'a'));
		if (i % 9 == 0)
			chain.push_back(std::string(i, 'a') + "b");
	}
	words t = chain;
	std::shuffle(t.begin(), t.end(), r);
	expecttally(chain, t);
	for (size_t at = 0; at < t.size(); at += 7) {
		words u = t;
		u[at].pop_back();
		expecttally(chain, u);
	}
	for (size_t len = 1; len <= 24; len++) {
		for (size_t at = 0; at < len; at++) {
			words g(40, std::string(len, 'k')), u = g;
			u[r() % 40][at] = '\x01';
			expecttally(g, u);
			u[0][at] = static_cast<char>(0x80 | 'k');
			expecttally(g, u);
		}
	}
}

/*
 * Long words that share their first eight bytes, as many as a read holds,
 * each in turn changed past them: wherever their keys agree, the rest must
 * tell them apart.
 */
TEST(tally, longwordscomparedinfull)
{
	words g;
	for (int i = 0; g.size() < 2400; i++)
		g.push_back("abcdefgh" + std::to_string(i));
	for (size_t at = 0; at < g.size(); at += 3) {
		words t = g;
		t[at] = "abcdefgh" + std::to_string(at + g.size());
		tallied got = tallyof(g, t);
		ASSERT_FALSE(got.same) << at;
		ASSERT_EQ(got.counts, 1) << at;
	}
}

/*
 * Pans as full as a read holds: three-byte words alone, which fill the
 * table at its largest, and one-byte words with three-byte words among
 * them. Each matches itself shuffled, and not with a word changed.
 */
TEST(tally, fullpans)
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
		tallied same = tallyof(g, t);
		ASSERT_TRUE(same.same) << ones;
		/* Under a seed of random bits, one count: the words spread
		 * over the table. */
		EXPECT_EQ(same.counts, 1) << ones;
		for (size_t at = 0; at < t.size(); at += 997) {
			words changed = t;
			changed[at].back() = 'A';
			expecttally(g, changed);
		}
	}
}

/*
 * A tally leaves no count behind: the next, with the words laid out at
 * the same places, would take a word of the first for one it lacks.
 */
TEST(tally, leavesnocountbehind)
{
	for (const std::string w : {"x", "xy", "xyz", "abcdefghijk"}) {
		words g(300, "a"), t(300, "b");
		g[0] = w;
		expecttally(g, t);
		words a(300, "a"), b(300, "a");
		b[0] = w;
		expecttally(a, b);
		expecttally(words{w}, words{"a"});
	}
}

/*
 * Two large pans, one with up to a hundred and fifty words changed,
 * dropped or added, some of them the same new word: each pan's surplus,
 * both ways, as sorting finds it.
 */
TEST(tally, tellswhateachpanhasmoreof)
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
		expecttally(g, t);
		expecttally(t, g);
		ASSERT_FALSE(HasFailure()) << round;
	}
}

/*
 * Thousands of distinct words that each pan lacks, more than a sample
 * bounds, in rising, falling and shuffled order, and with every other word
 * in byte order first: the ten least and the counts are as sorting finds
 * them, under every seed, which draws the sample.
 */
TEST(tally, manywordsdifferinginanyorder)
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
		for (const seed &s : seeds)
			expecttally(g, t, s);
	}
	/* At the size a sample bounds and past it, under many seeds: the
	 * sample's tenth least, and no word before it, bounds the ten. */
	for (size_t n : {1024, 1025, 1100}) {
		words g(all.begin(), all.begin() + static_cast<long>(n)), t;
		std::sort(g.rbegin(), g.rend());
		for (std::uint64_t a = 1; a <= 40; a++) {
			expecttally(g, t, {a * 0x9e3779b97f4a7c15ULL, ~a});
			expecttally(t, g, {a * 0x9e3779b97f4a7c15ULL, ~a});
		}
	}
}

/* A pan against one with no words or with one: all of it is missing. */
TEST(tally, againstnowords)
{
	words g = wordswhere(3, 70, [](const std::string &) { return true; });
	for (const words &t : {words{}, words{"zz"}, words{g[5]}}) {
		expecttally(g, t);
		expecttally(t, g);
	}
	expecttally(words{}, words{});
}

/*
 * A crowded correct pan under the seed it was made for: k words on one
 * slot, the others on slots of their own, and the output the same words
 * with copies of the crowd's first word, the last on its chain, in place
 * of some of the others. The count and the take pass over k (k - 1) / 2
 * words each, and each copy k - 1: up to four words a word of both pans
 * the tally counts once, and past it draws another seed and counts again,
 * with the same answers. The tables are empty after either.
 */
struct crowdcase {
	const char *name;
	int n;
	int k;      /* words on one slot */
	int copies; /* words of the output replaced by the crowd's first */
	int counts;
};

void
PrintTo(const crowdcase &c, std::ostream *os)
{
	*os << c.name;
}

class crowdtest : public testing::TestWithParam<std::tuple<crowdcase, int>>
{
};

TEST_P(crowdtest, drawsanotherseedpastthelimitandnosooner)
{
	const auto &[c, len] = GetParam();
	const seed s = {0x2545f4914f6cdd1dULL, 0x8000000080000000ULL};
	const auto size = static_cast<size_t>(len);
	const int bits = tablebits(2 * c.n), at = (1 << bits) / 2;
	words g = spread(s, bits, static_cast<size_t>(c.n - c.k), size, at, at);
	for (const std::string &x : crowd(s, bits, at, size_t(c.k), size))
		g.push_back(x);
	ASSERT_EQ((c.k - 1) * (c.k + c.copies) <= 8 * c.n, c.counts == 1)
	    << "not as named";
	words t = g;
	std::fill(t.begin(), t.begin() + c.copies, g[size_t(c.n - c.k)]);
	std::mt19937 r(20261225);
	std::shuffle(t.begin() + c.copies, t.end(), r);

	EXPECT_EQ(tallyof(g, t, s).counts, c.counts);
	expecttally(g, t, s);
	/* Under another seed the same words are ordinary. */
	EXPECT_EQ(tallyof(g, t).counts, 1);
	/* Laid out at the same places, another pair finds the tables
	 * empty: a count left behind would be taken. */
	words q(size_t(c.n), "qqq"), u = q;
	u[0] = g[0];
	expecttally(q, u, s);
}

INSTANTIATE_TEST_SUITE_P(
    crowded, crowdtest,
    testing::Combine(testing::Values(crowdcase{"atlimit", 34, 17, 0, 1},
                                     crowdcase{"pastlimit", 33, 17, 0, 2},
                                     crowdcase{"oddatlimit", 18, 10, 6, 1},
                                     crowdcase{"onepastlimit", 19, 10, 7, 2},
                                     crowdcase{"copiesatlimit", 50, 17, 8, 1},
                                     crowdcase{"copiespastlimit", 50, 17, 9, 2},
                                     crowdcase{"farpast", 300, 200, 0, 2}),
                     testing::Values(3, 8)),
    [](const testing::TestParamInfo<std::tuple<crowdcase, int>> &i) {
	    return std::get<0>(i.param).name + std::string("_") +
	           std::to_string(std::get<1>(i.param)) + "bytes";
    });

/*
 * The product modulo the prime that a compiler without 128 bits takes is
 * the one with them, for the largest values the hash gives it.
 */
TEST(tally, productsmodulotheprime)
{
	const std::uint64_t prime = (std::uint64_t{1} << 61) - 1;
	std::mt19937_64 r(20261230);
	for (int i = 0; i < 100000; i++) {
		std::uint64_t v =
		    i < 4 ? (std::uint64_t{1} << 62) - 1 - i : r() >> 2;
		std::uint64_t base = i % 3 == 0 ? 0xffffffffULL : r() >> 32;
		__extension__ using u128 = unsigned __int128;
		auto want = static_cast<std::uint64_t>(static_cast<u128>(v) *
		                                       base % prime);
		std::uint64_t got = timesbase32(v, base);
		ASSERT_LT(got,
		          (std::uint64_t{1} << 61) + (std::uint64_t{1} << 34));
		ASSERT_EQ(got % prime, want) << v << " " << base;
	}
}

} // namespace
