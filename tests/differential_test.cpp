/* SPDX-License-Identifier: MIT */
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "core.h"
#include "frontends.h"
#include "model.h"

namespace
{

/* The seed that the crowded pairs crowd the tally's table under. */
constexpr std::uint64_t crowda = 0x853c49e6748fea9bULL,
                        crowdb = 0xda3e39cb94b95bdbULL;

/*
 * Makes pairs of answer files, each pair from one draw of a seeded
 * generator, so that a failing pair is found again from the seed and its
 * index alone.
 */
class pairs
{
      public:
	explicit pairs(std::uint64_t seed) : r(seed)
	{
	}

	std::pair<std::string, std::string> next(std::string &kind)
	{
		model::words g1 = pan(), g2 = pan();
		model::words t1 = g1, t2 = g2;
		std::string correct, test;

		plain = false;
		switch (pick(18)) {
		case 0:
			kind = "shuffled";
			break;
		case 1:
			kind = "onewordchanged";
			change(pick(2) ? t1 : t2);
			break;
		case 2:
			kind = "wordadded";
			(pick(2) ? t1 : t2).push_back(word());
			break;
		case 3:
			kind = "wordremoved";
			remove(pick(2) ? t1 : t2);
			break;
		case 4:
			kind = "panswapped";
			std::swap(t1, t2);
			break;
		case 5:
			kind = "leadingzero";
			zero(pick(2) ? t1 : t2);
			break;
		case 6:
			kind = "manywords";
			g1 = t1 = pan(1 + pick(16383), 1 + pick(3));
			break;
		case 7:
			kind = "longwords";
			g2 = t2 = pan(1 + pick(30), 150 + pick(400));
			if (pick(2))
				change(t2);
			break;
		case 8:
			kind = "aroundthelimit";
			g1 = t1 = pan(32766 / 4, 3);
			break;
		case 9:
			kind = "byteordermark";
			break;
		case 10:
			/* Pans large enough to be matched word by word, one
			 * with a word in place of another. */
			kind = "bigpanduplicate";
			plain = true;
			g1 = t1 = bigpan(1400, 20);
			g2 = t2 = bigpan(1400, 20);
			duplicate(pick(2) ? t1 : t2);
			break;
		case 11:
			/* Long words that share their first eight bytes, one
			 * changed in its last byte, or none. */
			kind = "bigpanlongchanged";
			plain = true;
			g1 = t1 = prefixed(bigpan(1000, 10));
			g2 = t2 = prefixed(bigpan(1000, 10));
			if (pick(3))
				(pick(2) ? t1 : t2)[0] += '5';
			break;
		case 12:
			/* Pans large enough to be matched, with up to 140
			 * words changed, dropped or added, some of them to
			 * one new word, so that some are too many more than
			 * once. */
			kind = "bigpanmanydiffer";
			plain = true;
			g1 = t1 = bigpan(1400, 12);
			g2 = t2 = bigpan(1400, 12);
			scramble(pick(2) ? t1 : t2, pick(140));
			break;
		case 13:
			/* A correct pan whose words crowd the tally's table
			 * under the crowding seed past its limit, so that
			 * another seed is drawn, against itself or with words
			 * changed, dropped or added. */
			kind = "crowded";
			plain = true;
			g1 = bigpan(1400, 12);
			g2 = bigpan(1400, 12);
			crowdin(pick(2) ? g1 : g2);
			t1 = g1;
			t2 = g2;
			if (pick(3))
				scramble(pick(2) ? t1 : t2, pick(20));
			break;
		case 14:
			/* A correct pan crowded within the limit, and an
			 * output with copies of the crowd's deepest word in
			 * place of others, which take the tally past it. */
			kind = "crowdedcopies";
			plain = true;
			g1 = t1 = bigpan(1400, 12);
			g2 = t2 = bigpan(1400, 12);
			copies(g1, t1);
			break;
		case 15:
			/* An output whose words too many would crowd a count
			 * of them. */
			kind = "crowdedextra";
			plain = true;
			g1 = t1 = bigpan(1400, 12);
			g2 = t2 = bigpan(1400, 12);
			crowdextra(pick(2) ? t1 : t2);
			break;
		default:
			kind = "damaged";
			break;
		}
		shuffle(t1);
		shuffle(t2);
		correct = file(g1, g2);
		test = file(t1, t2);
		if (kind == "aroundthelimit") {
			pad(correct);
			pad(test);
		}
		if (kind == "byteordermark")
			(pick(2) ? correct : test).insert(0, "\xef\xbb\xbf");
		if (kind == "damaged") {
			damage(pick(3) ? test : correct);
			if (pick(4) == 0)
				test = junk();
		}
		return {correct, test};
	}

      private:
	std::mt19937_64 r;
	/* One space between words, so that no word is lost or joined: a
	 * lone carriage return is no blank. */
	bool plain = false;

	size_t pick(size_t n)
	{
		return std::uniform_int_distribution<size_t>(0, n - 1)(r);
	}

	std::string word(size_t maxlen = 4)
	{
		static const std::string odd =
		    "-+.,;/\\!#<>%\x7f\x80\xa0\xc3\xff";
		std::string w;
		size_t len = 1 + pick(maxlen);
		for (size_t i = 0; i < len; i++)
			w += pick(8) ? char('0' + pick(10))
			             : odd[pick(odd.size())];
		return w;
	}

	model::words pan(size_t count, size_t maxlen)
	{
		model::words p;
		for (size_t i = 0; i < count; i++)
			p.push_back(word(maxlen));
		return p;
	}

	/* A pan large enough to be matched: 64 words or more, up to
	 * more than that, of up to maxlen bytes. */
	model::words bigpan(size_t more, size_t maxlen)
	{
		return pan(64 + pick(more), 1 + pick(maxlen));
	}

	model::words pan()
	{
		return pan(pick(8), 4);
	}

	void shuffle(model::words &p)
	{
		std::shuffle(p.begin(), p.end(), r);
	}

	size_t crowdlen()
	{
		return pick(2) ? 4 : 8;
	}

	/* Adds words on one slot under the crowding seed, so many that
	 * counting them and taking them again passes over more than four
	 * words a word of a tally of p against itself. */
	void crowdin(model::words &p)
	{
		size_t k = 2;
		while (k * (k - 1) <= 8 * (p.size() + k))
			k++;
		int n = static_cast<int>(2 * (p.size() + k));
		for (std::string &w :
		     crowdunder(crowda, crowdb, n, k, crowdlen()))
			p.push_back(w);
	}

	/* Adds to g as many words on one slot as the limit allows, and puts
	 * copies of the first of them, which its chain holds last, in t in
	 * place of others, each passing over the rest: enough to pass it. */
	void copies(model::words &g, model::words &t)
	{
		size_t k = 2;
		while ((k + 1) * k <= 8 * (g.size() + k + 1))
			k++;
		int n = static_cast<int>(2 * (g.size() + k));
		model::words c = crowdunder(crowda, crowdb, n, k, crowdlen());
		size_t before = g.size();
		g.insert(g.end(), c.begin(), c.end());
		t = g;
		for (size_t i = 0, more = 8 * g.size() / (k - 1) + 1 + pick(3);
		     i + k < more && i < before; i++)
			t[i] = c.front();
	}

	/* Puts in p, in place of some of its words, words on one slot that
	 * its tally's chains must tell apart. */
	void crowdextra(model::words &p)
	{
		size_t n = 6 + pick(10);
		model::words c =
		    crowdunder(crowda, crowdb, static_cast<int>(2 * p.size()),
		               n, crowdlen());
		for (size_t i = 0; i < n; i++)
			p[pick(p.size())] = c[i];
	}

	/* One word made a copy of another: the counts still agree. */
	void duplicate(model::words &p)
	{
		p[pick(p.size())] = p[pick(p.size())];
	}

	model::words prefixed(model::words p)
	{
		for (std::string &w : p)
			w.insert(0, "01234567");
		return p;
	}

	void change(model::words &p)
	{
		if (p.empty())
			p.push_back(word());
		else
			p[pick(p.size())] += char('0' + pick(10));
	}

	/* Changes, drops or adds n words, the changed ones to a few new
	 * words, so that some are too many more than once. */
	void scramble(model::words &p, size_t n)
	{
		model::words fresh = pan(1 + pick(6), 6);
		for (size_t i = 0; i < n && !p.empty(); i++) {
			size_t at = pick(p.size());
			switch (pick(3)) {
			case 0:
				p[at] = fresh[pick(fresh.size())] + "!";
				break;
			case 1:
				p.erase(p.begin() + static_cast<long>(at));
				break;
			default:
				p.push_back(word());
			}
		}
	}

	void remove(model::words &p)
	{
		if (!p.empty())
			p.erase(p.begin() + static_cast<long>(pick(p.size())));
	}

	void zero(model::words &p)
	{
		if (!p.empty())
			p[pick(p.size())].insert(0, "0");
	}

	std::string blanks(size_t least)
	{
		static const std::string six = " \t\v\f\r ";
		std::string s;

		if (plain)
			return least != 0 ? " " : "";
		size_t len = least + pick(3);
		for (size_t i = 0; i < len; i++)
			s += pick(4) ? ' ' : six[pick(six.size())];
		return s;
	}

	std::string line(const model::words &p)
	{
		std::string s = blanks(0);
		for (size_t i = 0; i < p.size(); i++)
			s += (i > 0 ? blanks(1) : "") + p[i];
		return s + blanks(0);
	}

	std::string file(const model::words &p1, const model::words &p2)
	{
		std::string eol = pick(3) ? "\n" : "\r\n";
		std::string s = line(p1) + eol + line(p2);
		switch (pick(3)) {
		case 0:
			break;
		case 1:
			s += eol;
			break;
		default:
			s += eol + line(pan()) + eol;
			break;
		}
		return s;
	}

	/* Moves the first line end to within a few characters of the limit. */
	void pad(std::string &f)
	{
		size_t nl = f.find('\n');
		if (nl == std::string::npos)
			return;
		size_t want = 32760 + pick(12);
		if (nl < want)
			f.insert(nl, want - nl, pick(2) ? ' ' : '7');
	}

	void damage(std::string &f)
	{
		static const std::string bad = {'\r', '\x1a', '\0', '\n',
		                                '\xff'};
		size_t n = 1 + pick(3);
		for (size_t i = 0; i < n; i++)
			f.insert(pick(f.size() + 1), 1, bad[pick(bad.size())]);
	}

	std::string junk()
	{
		std::string s(pick(300), '\0');
		for (char &c : s)
			c = static_cast<char>(pick(256));
		return s;
	}
};

std::uint64_t
number(const char *name, std::uint64_t fallback)
{
	const std::string v = setting(name);
	return v.empty() ? fallback : std::strtoull(v.c_str(), nullptr, 10);
}

/* The verdict without the word a first-pan verdict names, which may
 * itself hold dashes. */
std::string
verdictkind(const std::string &line)
{
	size_t dash = line.rfind(" -- ");
	return dash == std::string::npos ? line : line.substr(dash);
}

/*
 * Every program judges every pair. PANCHECK_SEED and PANCHECK_PAIRS choose
 * the pairs; a failure names the seed and the pair's index.
 */
class differentialtest : public frontendtest
{
};

TEST_F(differentialtest, agreeswithmodelonseededpairs)
{
	const std::uint64_t seed = number("PANCHECK_SEED", 20261222);
	const std::uint64_t count = number("PANCHECK_PAIRS", 3000);
	pairs gen(seed);
	std::map<std::string, int> seen;
	int failures = 0, redrawn = 0;
	/* The core in this process under seeds of its own: the one the
	 * crowded pairs crowd, and two others. */
	const std::uint64_t seeds[][2] = {
	    {crowda, crowdb}, {seed, ~seed}, {0x9e3779b97f4a7c15ULL, seed}};

	for (std::uint64_t i = 0; i < count && failures < 5; i++) {
		std::string kind;
		auto [correct, test] = gen.next(kind);
		model::verdict want = model::judge(correct, test);
		result got = judge(correct, test);
		seen[verdictkind(want.line)]++;
		if (got.out != want.line || got.status != want.status) {
			ADD_FAILURE()
			    << "seed " << seed << " pair " << i << " (" << kind
			    << "): got \"" << got.out << "\", model says \""
			    << want.line << "\"";
			failures++;
		}
		SCOPED_TRACE("seed " + std::to_string(seed) + " pair " +
		             std::to_string(i) + " (" + kind + ")");
		for (const auto &s : seeds) {
			judgedhere h = judgehere(dir / "correct.out",
			                         dir / "test.out", s[0], s[1]);
			EXPECT_EQ(h.line, want.line) << "under seed " << s[0];
			EXPECT_EQ(h.jury,
			          lines("", want.jury, want.explanation))
			    << "under seed " << s[0];
			redrawn += h.counts > 1;
		}
		expectall(dir / "correct.out", dir / "test.out", want.jury,
		          want.explanation);
		if (HasFailure())
			failures++;
	}
	/* A generator that stopped making some verdict would test less. */
	if (count >= 1000) {
		EXPECT_EQ(seen.size(), 5U) << "verdicts made: " << seen.size();
		EXPECT_GT(redrawn, 10) << "crowded pairs that drew a seed";
	}
}

} // namespace
