/* SPDX-License-Identifier: MIT */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "pans.h"

namespace
{

/* Lays the words out in a pan as a read would, then sorts them. */
words
sorted(const words &w)
{
	auto s = std::make_unique<pan>();
	layout(*s, w);
	sortpan(*s, static_cast<int>(w.size()));
	words got;
	for (size_t i = 0; i < w.size(); i++)
		got.emplace_back(wordat(*s, static_cast<int>(i)));
	return got;
}

/* The same words in byte order, as a comparison sort of strings gives. */
words
bycomparison(words w)
{
	std::sort(w.begin(), w.end());
	return w;
}

struct shape {
	const char *name;
	int count;      /* at most */
	int maxlen;     /* bytes of a word at most */
	int prefix;     /* bytes that most words share at the front */
	int alphabet;   /* how many different bytes a word is made of */
	bool highbytes; /* bytes from 0x80 up */
};

void
PrintTo(const shape &c, std::ostream *os)
{
	*os << c.name;
}

class sortpantest : public testing::TestWithParam<shape>
{
};

/* Random pans of one shape, each fitting one read. */
TEST_P(sortpantest, ordersbybytes)
{
	const shape &c = GetParam();
	std::mt19937 r(20261222);
	auto pick = [&](int n) {
		return std::uniform_int_distribution<int>(0, n - 1)(r);
	};

	for (int round = 0; round < 40; round++) {
		words w;
		std::string shared(static_cast<size_t>(c.prefix), 'p');
		int budget = linemax;
		int count = pick(c.count + 1);
		for (int i = 0; i < count; i++) {
			std::string x = pick(8) > 0 ? shared : "";
			int len = 1 + pick(c.maxlen);
			for (int k = 0; k < len; k++) {
				int b = pick(c.alphabet);
				x += static_cast<char>(c.highbytes ? 0xff - b
				                                   : '0' + b);
			}
			budget -= static_cast<int>(x.size()) + 1;
			if (budget < 0)
				break;
			w.push_back(x);
		}
		ASSERT_EQ(sorted(w), bycomparison(w))
		    << c.name << " round " << round;
	}
}

INSTANTIATE_TEST_SUITE_P(
    pans, sortpantest,
    testing::Values(shape{"none", 0, 1, 0, 10, false},
                    shape{"oneword", 1, 20, 0, 10, false},
                    shape{"fewshort", 15, 3, 0, 10, false},
                    shape{"onedigit", maxwords, 1, 0, 10, false},
                    shape{"digits", 3276, 10, 0, 10, false},
                    shape{"manyequal", 5000, 2, 0, 2, false},
                    shape{"allequal", 9000, 1, 0, 1, false},
                    shape{"long", 60, 500, 0, 4, false},
                    shape{"sharedprefix", 400, 6, 60, 3, false},
                    shape{"longsharedprefix", 40, 3, 700, 2, false},
                    shape{"highbytes", 2000, 4, 0, 200, true},
                    shape{"prefixesofeachother", 3000, 6, 0, 1, false},
                    shape{"eightshared", 300, 12, 8, 3, false},
                    shape{"sixteenshared", 40, 4, 16, 2, false},
                    shape{"endsafterone", 10000, 2, 1, 10, false}),
    [](const testing::TestParamInfo<shape> &i) { return i.param.name; });

/* Every size a small group may have, and some past it, with one odd word
 * first, second or last: each bound of the sort's loops meets it. */
TEST(sortpan, oddwordfirstsecondorlastineverygroupsize)
{
	for (size_t n = 2; n <= 40; n++) {
		for (const char *odd : {"a", "c", "bb", "b\x01"}) {
			words w(n - 1, "b");
			w.push_back(odd);
			ASSERT_EQ(sorted(w), bycomparison(w))
			    << n << " last " << odd;
			std::swap(w[1], w.back());
			ASSERT_EQ(sorted(w), bycomparison(w))
			    << n << " second " << odd;
			std::swap(w[0], w[1]);
			ASSERT_EQ(sorted(w), bycomparison(w))
			    << n << " first " << odd;
			/* The same group one byte deeper. */
			for (std::string &x : w)
				x = std::string(1, 'p').append(x);
			ASSERT_EQ(sorted(w), bycomparison(w))
			    << n << " deeper " << odd;
		}
		/* Long words, the odd one differing within the first
		 * eight bytes they share or past them. */
		const std::string word(20, 'b');
		for (size_t at : {0, 3, 7, 8, 12, 19}) {
			for (char b : {'a', 'c'}) {
				words w(n - 1, word);
				w.push_back(word);
				w.back()[at] = b;
				ASSERT_EQ(sorted(w), bycomparison(w))
				    << n << " last at " << at;
				std::swap(w[1], w.back());
				ASSERT_EQ(sorted(w), bycomparison(w))
				    << n << " second at " << at;
				std::swap(w[0], w[1]);
				ASSERT_EQ(sorted(w), bycomparison(w))
				    << n << " first at " << at;
			}
		}
	}
}

/* Every byte a word may hold, alone, in pairs and after a shared byte. */
TEST(sortpan, everybytevalue)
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
	ASSERT_EQ(sorted(w), bycomparison(w));
}

/*
 * Many groups waiting at once: at each depth, one group of 16 words for
 * every byte but the last, whose group is split next, until the line is
 * full.
 */
TEST(sortpan, manygroupswaiting)
{
	words w;
	size_t chars = 0;
	auto fits = [&](const std::string &x) {
		chars += x.size() + 1;
		return chars <= linemax;
	};
	for (std::string prefix; chars <= linemax; prefix += '\xff')
		for (int c = 1; c < 255; c++)
			for (int k = 0; k < 16; k++)
				if (std::string x =
				        prefix + static_cast<char>(c);
				    fits(x))
					w.push_back(x);
	/* Each group waits behind the deepest: more than a few hundred. */
	ASSERT_GT(w.size() / 16, 600U);
	std::reverse(w.begin(), w.end());
	ASSERT_EQ(sorted(w), bycomparison(w));
}

/*
 * Words that are each a prefix of the next, with a few others that branch
 * off: groups that shed a word or two at each byte, whose sort turns to
 * comparing them, in every order.
 */
TEST(sortpan, prefixchains)
{
	std::mt19937 r(20261223);
	for (size_t n : {16, 17, 40, 100, 240}) {
		words w;
		for (size_t i = 1; i <= n; i++) {
			w.push_back(std::string(i, 'a'));
			if (i % 9 == 0)
				w.push_back(std::string(i, 'a') + "b");
		}
		std::reverse(w.begin(), w.end());
		ASSERT_EQ(sorted(w), bycomparison(w)) << n << " reversed";
		std::shuffle(w.begin(), w.end(), r);
		ASSERT_EQ(sorted(w), bycomparison(w)) << n << " shuffled";
	}
}

/*
 * Runs of one byte, of lengths that end at each of eight bytes and past
 * them, which are put in order by where they end; and the same with one
 * word that breaks the run at each byte up to the twentieth, first or
 * last, which must be split by its bytes instead.
 */
TEST(sortpan, runsendingateverybyte)
{
	std::mt19937 r(20261224);
	for (size_t n : {16, 17, 40, 300, 2000}) {
		words w;
		for (size_t i = 0; i < n; i++)
			w.push_back(std::string(1 + r() % 24, 'a'));
		ASSERT_EQ(sorted(w), bycomparison(w)) << n << " runs";
		for (size_t at = 0; at < 20; at++) {
			for (char b : {'\x01', 'b'}) {
				words odd = w;
				odd.back() = std::string(at + 1 + r() % 8, 'a');
				odd.back()[at] = b;
				ASSERT_EQ(sorted(odd), bycomparison(odd))
				    << n << " last broken at " << at;
				std::swap(odd.front(), odd.back());
				ASSERT_EQ(sorted(odd), bycomparison(odd))
				    << n << " first broken at " << at;
			}
		}
	}
}

/*
 * Words that differ only in the high bit of their last byte, at every
 * length up to past sixteen, in groups of every size a small group may
 * have and past it, and words with a byte of the high bit alone: a mask a
 * bit wide of the mark puts them as one.
 */
TEST(sortpan, lastbytesdifferinginthehighbitonly)
{
	std::mt19937 r(20261226);
	for (size_t len = 1; len <= 18; len++) {
		for (size_t n : {2, 3, 4, 5, 15, 16, 17, 40, 300}) {
			words w;
			for (size_t i = 0; i < n; i++) {
				std::string x(len, 'k');
				x.back() =
				    static_cast<char>(r() % 2 ? 0x05 : 0x85);
				w.push_back(x);
			}
			ASSERT_EQ(sorted(w), bycomparison(w))
			    << len << " " << n;
		}
	}
	/* A byte of the high bit alone, at each place, in words that go on
	 * past it and differ there. */
	for (size_t at = 0; at < 17; at++) {
		for (size_t n : {4, 9, 15, 16, 40}) {
			words w;
			for (size_t i = 0; i < n; i++) {
				std::string x(at, 'k');
				x += '\x80';
				x += static_cast<char>('a' + r() % 3);
				w.push_back(x + std::string(r() % 3, 'z'));
			}
			ASSERT_EQ(sorted(w), bycomparison(w)) << at << " " << n;
		}
	}
}

/*
 * Groups of words that end within the next eight bytes, with one that
 * goes on past them, or a few, anywhere among them; and words that end
 * right after the byte a group is split by, mixed with words that go on
 * from it, in every order.
 */
TEST(sortpan, wordsthatendamongwordsthatgoon)
{
	std::mt19937 r(20261227);
	for (size_t n : {4, 15, 16, 17, 40, 300}) {
		for (size_t on : {1, 2, 5}) {
			words w;
			for (size_t i = 0; i < n; i++)
				w.push_back(std::string(1 + r() % 7, 'q'));
			for (size_t i = 0; i < on; i++)
				w[r() % n] = std::string(9 + r() % 9, 'q') +
				             static_cast<char>('a' + r() % 3);
			ASSERT_EQ(sorted(w), bycomparison(w)) << n << " " << on;
			std::reverse(w.begin(), w.end());
			ASSERT_EQ(sorted(w), bycomparison(w))
			    << n << " " << on << " reversed";
		}
		for (size_t depth : {0, 1, 7, 8, 9}) {
			const std::string head(depth, 'h');
			words w;
			for (size_t i = 0; i < n; i++) {
				std::string x =
				    head + static_cast<char>('a' + r() % 3);
				for (size_t k = 0, more = r() % 3; k < more;
				     k++)
					x += static_cast<char>('a' + r() % 3);
				w.push_back(x);
			}
			ASSERT_EQ(sorted(w), bycomparison(w))
			    << n << " " << depth;
			std::shuffle(w.begin(), w.end(), r);
			ASSERT_EQ(sorted(w), bycomparison(w))
			    << n << " " << depth << " shuffled";
		}
	}
}

/*
 * Groups sorted by the keys of their next six bytes: sizes around the
 * digit's width, bytes of every value, words that end within the six and
 * words that go on past them, alone or as a group of their own that is
 * large again, or that all share their sixth byte and differ before it,
 * words of every length up to six bytes together, which are put in order
 * by their lengths apart, and full lines: one whose last word in order is
 * the one of two bytes, so that the search for runs meets the line's end,
 * and one of one-byte words with one in 100 of six bytes.
 */
TEST(sortpan, groupssortedbytheirkeys)
{
	std::mt19937 r(20261230);
	for (size_t n : {256, 257, 511, 512, 1023, 4096, 8000}) {
		for (int shape = 0; shape < 5; shape++) {
			words w;
			for (size_t i = 0; i < n && shape != 3; i++) {
				std::string x;
				for (size_t k = 0, len = 1 + r() % 6; k < len;
				     k++)
					x += static_cast<char>(
					    shape == 0 || shape == 4
					        ? 'a' + r() % 3
					        : 1 + r() % 255);
				if (shape == 2)
					x = "pqrstu" + x;
				if (shape == 4)
					x = x.substr(0, 1) + "bcdef" +
					    x.substr(1);
				w.push_back(x);
			}
			if (shape == 3)
				for (size_t i = 0; i < n; i++)
					w.push_back(
					    std::string(6, '\xff') +
					    (i % 3
					         ? std::string(1 + r() % 3, 'z')
					         : ""));
			w.push_back(std::string(6, '\xff'));
			/* As many as one read holds. */
			for (size_t chars = 0, i = 0; i < w.size(); i++)
				if ((chars += w[i].size() + 1) > linemax + 1U) {
					w.resize(i);
					break;
				}
			ASSERT_EQ(sorted(w), bycomparison(w))
			    << n << " shape " << shape;
			std::sort(w.rbegin(), w.rend());
			ASSERT_EQ(sorted(w), bycomparison(w))
			    << n << " shape " << shape << " falling";
		}
	}
	words full(maxwords - 1, "");
	for (std::string &x : full)
		x = std::string(1, static_cast<char>('a' + r() % 26));
	full.push_back("zz");
	std::shuffle(full.begin(), full.end(), r);
	ASSERT_EQ(sorted(full), bycomparison(full));
	words mostlyshort;
	for (size_t chars = 0;;) {
		std::string x(1, static_cast<char>('!' + r() % 90));
		if (r() % 100 == 0)
			x += "bcdef";
		if ((chars += x.size() + 1) > linemax + 1U)
			break;
		mostlyshort.push_back(x);
	}
	ASSERT_EQ(sorted(mostlyshort), bycomparison(mostlyshort));
}

} // namespace
