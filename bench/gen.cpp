/* SPDX-License-Identifier: MIT */
/*
 * Writes the benchmark's answer files into a directory: the same files
 * for the same build, so that instruction counts can be compared. Given a
 * seed and a count too, it writes that many pairs of random shapes
 * instead, search0.ans/.out on, and what each is in search.txt.
 */

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "fixedhash.h"
#include "tally.h"

namespace fs = std::filesystem;

static std::mt19937 rng(20261222);

/* The seed that pancheck_seeded is given with the pair made for it. */
constexpr seed knownseed = {0x6a09e667f3bcc908ULL, 0xbb67ae8584caa73bULL};

static std::string
join(const std::vector<std::string> &w)
{
	std::string s;
	for (const std::string &x : w) {
		if (!s.empty())
			s += ' ';
		s += x;
	}
	return s;
}

static std::string
shuffled(std::vector<std::string> w)
{
	std::shuffle(w.begin(), w.end(), rng);
	return join(w);
}

static void
put(const fs::path &p, const std::string &s)
{
	std::ofstream(p, std::ios::binary) << s;
}

static void
pair(const fs::path &dir, const std::string &name,
     const std::vector<std::string> &p1, const std::vector<std::string> &p2)
{
	put(dir / (name + ".ans"), join(p1) + "\n" + join(p2) + "\n");
	put(dir / (name + ".out"), shuffled(p1) + "\n" + shuffled(p2) + "\n");
}

/* The same words on both lines, the output's in reverse order. */
static void
reversed(const fs::path &dir, const std::string &name,
         std::vector<std::string> w)
{
	const std::string line = join(w);
	std::reverse(w.begin(), w.end());
	put(dir / (name + ".ans"), line + "\n" + line + "\n");
	put(dir / (name + ".out"), join(w) + "\n" + join(w) + "\n");
}

/* Words made by make(i) for i = 0, 1, ... while a line of them fits in
 * one read with its line feed. */
template <class F>
static std::vector<std::string>
fill(F make)
{
	std::vector<std::string> w;
	size_t chars = 0;
	for (int i = 0;; i++) {
		std::string x = make(i);
		if (chars + x.size() + 1 > 32766)
			return w;
		chars += x.size() + 1;
		w.push_back(x);
	}
}

static std::vector<std::string>
digits(int count, int maxlen)
{
	std::uniform_int_distribution<int> len(1, maxlen), digit(0, 9);
	std::vector<std::string> w;
	for (int i = 0; i < count; i++) {
		std::string x;
		for (int k = len(rng); k > 0; k--)
			x += static_cast<char>('0' + digit(rng));
		w.push_back(x);
	}
	return w;
}

/* Bytes from lo on, span of them, that a word may hold. */
static std::vector<char>
alphabet(int lo, int span)
{
	std::vector<char> a;
	for (int c = lo; c < lo + span && c < 256; c++)
		if (std::string(" \t\n\v\f\r\x1a").find(static_cast<char>(c)) ==
		    std::string::npos)
			a.push_back(static_cast<char>(c));
	if (a.empty())
		a.push_back('a');
	return a;
}

/*
 * One line of a random shape, as full as one read holds: words of random
 * bytes of one length or up to it, prefix chains that may branch, runs of
 * one byte of random length, words behind a shared prefix, or a few words
 * repeated. Its name says which.
 */
static std::vector<std::string>
randomline(std::mt19937 &r, std::string &name)
{
	auto pick = [&](int n) {
		return std::uniform_int_distribution<int>(0, n - 1)(r);
	};
	static const char *const kinds[] = {"fixed", "mixlen",   "chain",
	                                    "geo",   "prefixed", "dup"};
	static const int los[] = {1, 33, 48, 97, 128, 200};
	static const int spans[] = {2, 4, 10, 26, 64, 128, 256};
	static const int lens[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 16, 24};
	const std::string kind = kinds[pick(6)];
	const int lo = los[pick(6)], span = spans[pick(7)], k = lens[pick(12)];
	const std::vector<char> a = alphabet(lo, span);
	auto letters = [&](int n) {
		std::string x;
		for (int i = 0; i < n; i++)
			x += a[static_cast<size_t>(
			    pick(static_cast<int>(a.size())))];
		return x;
	};
	const int branch = 1 << pick(3);
	const double keep = std::vector<double>{
	    0.5, 0.75, 0.875, 0.95}[static_cast<size_t>(pick(4))];
	const std::string prefix(
	    static_cast<size_t>(std::vector<int>{
	        3, 7, 8, 9, 15, 16, 17, 40}[static_cast<size_t>(pick(8))]),
	    a[0]);
	std::vector<std::string> pool;
	for (int i = std::vector<int>{2, 3, 5, 17,
	                              100}[static_cast<size_t>(pick(5))];
	     i > 0; i--)
		pool.push_back(letters(1 + pick(k)));

	name = kind + " bytes " + std::to_string(lo) + "+" +
	       std::to_string(a.size()) + " length " + std::to_string(k);
	return fill([&](int i) {
		if (kind == "fixed")
			return letters(k);
		if (kind == "mixlen")
			return letters(1 + pick(k));
		if (kind == "chain")
			return std::string(static_cast<size_t>(i / branch + 1),
			                   a[0]) +
			       (branch == 1 ? "" : letters(1));
		if (kind == "geo") {
			size_t n = 1;
			while (n < 200 &&
			       std::uniform_real_distribution<>()(r) < keep)
				n++;
			return std::string(n, a[0]);
		}
		if (kind == "prefixed")
			return prefix + letters(k);
		return pool[static_cast<size_t>(
		    pick(static_cast<int>(pool.size())))];
	});
}

/* Pairs of random shapes: each line of a shape, or of two; the output in
 * random or reverse order. */
static void
search(const fs::path &dir, unsigned seed, int count)
{
	std::mt19937 r(seed);
	std::ofstream names(dir / "search.txt");
	for (int i = 0; i < count; i++) {
		std::string n1, n2;
		std::vector<std::string> p1 = randomline(r, n1);
		std::vector<std::string> p2 = r() % 2 ? p1 : randomline(r, n2);
		const std::string name = "search" + std::to_string(i);
		std::vector<std::string> o1 = p1, o2 = p2;
		std::shuffle(o1.begin(), o1.end(), r);
		if (r() % 2)
			std::reverse(o2.begin(), o2.end());
		else
			std::shuffle(o2.begin(), o2.end(), r);
		put(dir / (name + ".ans"), join(p1) + "\n" + join(p2) + "\n");
		put(dir / (name + ".out"), join(o1) + "\n" + join(o2) + "\n");
		names << name << ": " << n1 << (n2.empty() ? "" : "; " + n2)
		      << "\n";
	}
}

int
main(int argc, char *argv[])
{
	if (argc != 2 && argc != 4) {
		std::fprintf(stderr, "usage: %s DIR [SEED COUNT]\n", argv[0]);
		return 2;
	}
	const fs::path dir = argv[1];
	if (argc == 4) {
		search(dir, static_cast<unsigned>(std::stoul(argv[2])),
		       std::stoi(argv[3]));
		return 0;
	}

	put(dir / "example.ans", "5 3 1\n4 4\n");
	put(dir / "example.out", "1 3 5\n4 4\n");
	put(dir / "empty.ans", "");
	fs::create_directory(dir / "feedback");
	pair(dir, "worst", digits(16383, 1), digits(16383, 1));
	pair(dir, "digits", digits(3276, 10), digits(3276, 10));

	/* The shapes near the limit: each line one full read, the output
	 * right, shuffled or reversed. */
	std::uniform_int_distribution<int> digit(0, 9), high(128, 255);
	auto tendigits = fill([&](int) {
		std::string x;
		for (int k = 0; k < 10; k++)
			x += static_cast<char>('0' + digit(rng));
		return x;
	});
	pair(dir, "tendigit", tendigits, tendigits);
	std::vector<std::string> longshared;
	for (int i = 0; i < 15; i++) {
		std::string x(1996, 'x');
		for (int k = 0; k < 4; k++)
			x += static_cast<char>('a' + (i >> (k * 2) & 3));
		longshared.push_back(x);
	}
	reversed(dir, "longshared", longshared);
	reversed(dir, "longequal",
	         std::vector<std::string>(15, std::string(2100, 'e')));
	auto highbytes = fill([&](int) {
		std::string x;
		for (int k = 0; k < 3; k++)
			x += static_cast<char>(high(rng));
		return x;
	});
	pair(dir, "highbytes", highbytes, highbytes);
	auto prefix27 = fill(
	    [&](int i) { return std::string(27, 'p') + std::to_string(i); });
	pair(dir, "prefix27", prefix27, prefix27);
	reversed(dir, "prefixchain",
	         fill([](int i) { return std::string(i + 1, 'a'); }));
	auto groups = fill([](int i) {
		if (i >= 300)
			return std::string(40000, 'x');
		return std::string(100, static_cast<char>('A' + i / 15)) +
		       static_cast<char>('a' + i % 15);
	});
	reversed(dir, "groups100", groups);
	auto four = fill([](int i) { return std::string(1 + i % 4, '7'); });
	pair(dir, "fourwords", four, four);
	std::uniform_int_distribution<int> hundred(0, 99);
	auto onebyteodd = fill([&](int) {
		std::string x(1, static_cast<char>(high(rng)));
		if (hundred(rng) == 0)
			x += static_cast<char>(high(rng));
		return x;
	});
	pair(dir, "onebyteodd", onebyteodd, onebyteodd);

	/* The same, wrong: one word of the output's first line made another
	 * of as many bytes, late in byte order, so that the whole line is
	 * matched and the word named is found past the one it lacks. */
	std::vector<std::string> odd = onebyteodd;
	odd.back() = std::string(odd.back().size(),
	                         odd.back()[0] == '\xff' ? '\xfe' : '\xff');
	put(dir / "onebyteoddwrong.ans",
	    join(onebyteodd) + "\n" + join(onebyteodd) + "\n");
	put(dir / "onebyteoddwrong.out",
	    shuffled(odd) + "\n" + shuffled(onebyteodd) + "\n");

	/* Three-byte words of high bytes, the output's first line with one
	 * word changed: a wrong answer of many distinct words, for the
	 * verdict and for the jury's explanation. */
	std::vector<std::string> changed = highbytes;
	changed[changed.size() / 2].back() = '!';
	put(dir / "highbyteswrong.ans",
	    join(highbytes) + "\n" + join(highbytes) + "\n");
	put(dir / "highbyteswrong.out",
	    shuffled(changed) + "\n" + shuffled(highbytes) + "\n");

	/* A wrong answer at the largest size, every weight differing: the
	 * correct answer's words are all 1 and 2, the output's 3 and 4. */
	std::string a, b;
	for (int i = 0; i < 16383; i++) {
		a += i % 2 ? "1 " : "2 ";
		b += i % 2 ? "3 " : "4 ";
	}
	a.pop_back();
	b.pop_back();
	put(dir / "differ.ans", a + "\n" + a + "\n");
	put(dir / "differ.out", b + "\n" + b + "\n");

	/*
	 * Inputs made against the fixed hash of 1.3.0, as anyone could make
	 * them then, to cost it the most: lines of 8,191 distinct three-byte
	 * words in falling order. A right answer whose lines end in words
	 * that crowd the match's table, by its own hash, so that each line
	 * is counted to the limit and then sorted; a wrong answer where
	 * every weight differs; the same with the correct answer in random
	 * order, as a contestant alone can make it; that output with words
	 * that crowd the table; and one whose words pass through the most of
	 * the correct pan's table.
	 */
	const std::vector<char> wide = alphabet(33, 223);
	std::vector<std::string> three, crowd;
	const int bits = fixedhash::tablebits(8191), slot = 1 << (bits - 1);
	size_t at = 0;
	for (char x : wide)
		for (char y : wide)
			for (char z : wide) {
				char text[24] = {x, y, z};
				if (fixedhash::homeslot(text, bits) == slot) {
					if (crowd.size() < 129)
						crowd.push_back(text);
				} else if (at++ % 256 == 0) {
					three.push_back(text);
				}
			}
	std::shuffle(three.begin(), three.end(), rng);
	auto part = [&](size_t i, size_t n) {
		return std::vector<std::string>(three.begin() + 8191 * i,
		                                three.begin() + 8191 * i + n);
	};
	auto falling = [](std::vector<std::string> w) {
		std::sort(w.rbegin(), w.rend());
		return w;
	};
	std::vector<std::string> crowded = falling(part(0, 8191 - 129));
	crowded.insert(crowded.end(), crowd.begin(), crowd.end());
	put(dir / "crowded.ans", join(crowded) + "\n" + join(crowded) + "\n");
	put(dir / "crowded.out", join(crowded) + "\n" + join(crowded) + "\n");
	put(dir / "alldiffer.ans", join(falling(part(0, 8191))) + "\n" +
	                               join(falling(part(1, 8191))) + "\n");
	const std::string allother = join(falling(part(2, 8191))) + "\n" +
	                             join(falling(part(3, 8191))) + "\n";
	put(dir / "alldiffer.out", allother);
	put(dir / "randomanswer.ans",
	    shuffled(part(0, 8191)) + "\n" + shuffled(part(1, 8191)) + "\n");
	std::vector<std::string> extra1 = part(2, 8191 - 129),
	                         extra2 = part(3, 8191 - 129);
	extra1.insert(extra1.end(), crowd.begin(), crowd.end());
	extra2.insert(extra2.end(), crowd.begin(), crowd.end());
	put(dir / "crowdedextra.out",
	    join(falling(extra1)) + "\n" + join(falling(extra2)) + "\n");

	/* An output of words that the correct pan lacks, those searched for
	 * through the most of its table's filled slots first, so that the
	 * tally's take gives way to the sort: a contestant who knows the
	 * correct answer's words can make it. */
	auto throughfilled = [&](const std::vector<std::string> &g) {
		const int size = 1 << bits;
		std::vector<char> filled(static_cast<size_t>(size));
		auto home = [&](const std::string &w) {
			char text[24] = {};
			std::copy(w.begin(), w.end(), text);
			return fixedhash::homeslot(text, bits);
		};
		for (const std::string &w : g) {
			int k = home(w);
			while (filled[static_cast<size_t>(k)] != 0)
				k = (k + 1) % size;
			filled[static_cast<size_t>(k)] = 1;
		}
		/* How many filled slots a search from each slot passes. */
		std::vector<int> run(static_cast<size_t>(size));
		for (int k = 2 * size - 1; k >= 0; k--) {
			auto here = static_cast<size_t>(k % size);
			run[here] =
			    filled[here] != 0
			        ? run[static_cast<size_t>((k + 1) % size)] + 1
			        : 0;
		}
		std::vector<std::string> t(three.begin() + 8191 * 2,
		                           three.end());
		std::stable_sort(
		    t.begin(), t.end(),
		    [&](const std::string &x, const std::string &y) {
			    return run[static_cast<size_t>(home(x))] >
			           run[static_cast<size_t>(home(y))];
		    });
		t.resize(8191);
		return falling(t);
	};
	put(dir / "throughfilled.out",
	    join(throughfilled(part(0, 8191))) + "\n" +
	        join(throughfilled(part(1, 8191))) + "\n");

	/* An output whose words the sort takes a byte at a time, each
	 * split setting one word aside: a, aa, aaa and on, as many as a
	 * line holds, longest first, on both lines. */
	std::vector<std::string> chain;
	for (size_t n = 1, used = 0; (used += n + 1) <= 32767; n++)
		chain.push_back(std::string(n, 'a'));
	put(dir / "chain.out",
	    join(falling(chain)) + "\n" + join(falling(chain)) + "\n");

	/* The same made of three-letter words, a to z, which the sort
	 * takes in three splits and insertion: a right answer whose lines
	 * end in the crowding words, in falling order; and an output where
	 * every weight differs, in falling order, against a correct answer
	 * in random order, as a contestant alone can make it. */
	std::vector<std::string> letters;
	for (char x = 'a'; x <= 'z'; x++)
		for (char y = 'a'; y <= 'z'; y++)
			for (char z = 'a'; z <= 'z'; z++) {
				const std::string w = {x, y, z};
				if (std::find(crowd.begin(), crowd.end(), w) ==
				    crowd.end())
					letters.push_back(w);
			}
	std::shuffle(letters.begin(), letters.end(), rng);
	std::vector<std::string> crowdedletters =
	    falling(std::vector<std::string>(letters.begin(),
	                                     letters.begin() + 8191 - 129));
	crowdedletters.insert(crowdedletters.end(), crowd.begin(), crowd.end());
	put(dir / "crowdedletters.ans",
	    join(crowdedletters) + "\n" + join(crowdedletters) + "\n");
	const std::vector<std::string> someletters(letters.begin(),
	                                           letters.begin() + 8191),
	    otherletters(letters.begin() + 8191, letters.begin() + 2 * 8191);
	put(dir / "randomletters.ans",
	    shuffled(someletters) + "\n" + shuffled(someletters) + "\n");
	put(dir / "otherletters.out", join(falling(otherletters)) + "\n" +
	                                  join(falling(otherletters)) + "\n");

	/* A correct answer of words of one to three letters whose lines end
	 * in the crowding words, against an output of as many two-byte words
	 * as a line holds, in falling order: the Kattis program counts each
	 * pair of lines to the limit, and sorts and merges them for the
	 * jury. */
	std::vector<std::string> shortwords;
	for (char x = 'a'; x <= 'z'; x++) {
		shortwords.emplace_back(1, x);
		for (char y = 'a'; y <= 'z'; y++)
			shortwords.push_back({x, y});
	}
	shortwords.insert(shortwords.end(), letters.begin(), letters.end());
	std::shuffle(shortwords.begin(), shortwords.end(), rng);
	size_t room = 32766;
	for (const std::string &w : crowd)
		room -= w.size() + 1;
	size_t fit = 0;
	for (size_t used = 0; used + shortwords[fit].size() + 1 <= room; fit++)
		used += shortwords[fit].size() + 1;
	shortwords.resize(fit);
	shortwords = falling(shortwords);
	shortwords.insert(shortwords.end(), crowd.begin(), crowd.end());
	put(dir / "shortwords.ans",
	    join(shortwords) + "\n" + join(shortwords) + "\n");
	std::vector<std::string> twobytes;
	for (char x : wide)
		for (char y : wide)
			twobytes.push_back({x, y});
	std::shuffle(twobytes.begin(), twobytes.end(), rng);
	twobytes.resize(32767 / 3);
	put(dir / "twobytes.out",
	    join(falling(twobytes)) + "\n" + join(falling(twobytes)) + "\n");

	/* The same correct answer against words of one or two bytes, half
	 * of each, drawn at random so that many come more than once: more
	 * words a line than any other output of this kind. */
	std::uniform_int_distribution<size_t> anybyte(0, wide.size() - 1);
	const std::vector<std::string> shortruns = fill([&](int) {
		std::string w(1, wide[anybyte(rng)]);
		if (rng() % 2)
			w += wide[anybyte(rng)];
		return w;
	});
	put(dir / "shortruns.out",
	    join(falling(shortruns)) + "\n" + join(falling(shortruns)) + "\n");

	/* And against one-byte words with one in 200 of six bytes, as many
	 * as a line holds: the long words make the sort by keys take every
	 * word in as many passes as six bytes need. */
	const std::vector<std::string> longamongshort = fill([&](int) {
		std::string w(1, wide[anybyte(rng)]);
		if (rng() % 200 == 0)
			for (int k = 1; k < 6; k++)
				w += wide[anybyte(rng)];
		return w;
	});
	put(dir / "longamongshort.out", join(falling(longamongshort)) + "\n" +
	                                    join(falling(longamongshort)) +
	                                    "\n");

	/* The same with three-byte words and one in 100 of six bytes; and
	 * with two-byte words of the high bytes, no two the same, and one in
	 * 1000 of six bytes. */
	const std::vector<std::string> longamongthree = fill([&](int) {
		std::string w;
		for (int k = 0, n = rng() % 100 == 0 ? 6 : 3; k < n; k++)
			w += wide[anybyte(rng)];
		return w;
	});
	put(dir / "longamongthree.out", join(falling(longamongthree)) + "\n" +
	                                    join(falling(longamongthree)) +
	                                    "\n");
	const std::vector<char> highs = alphabet(128, 128);
	std::vector<std::string> highpairs;
	for (char x : highs)
		for (char y : highs)
			highpairs.push_back({x, y});
	std::shuffle(highpairs.begin(), highpairs.end(), rng);
	const std::vector<std::string> longamongtwo = fill([&](int i) {
		std::string w = highpairs[static_cast<size_t>(i)];
		if (rng() % 1000 == 0)
			for (int k = 2; k < 6; k++)
				w += highs[rng() % highs.size()];
		return w;
	});
	put(dir / "longamongtwo.out", join(falling(longamongtwo)) + "\n" +
	                                  join(falling(longamongtwo)) + "\n");

	/* 1 GiB of output whose first line is 64 KiB of words, and its
	 * first 128 KiB alone. */
	std::string line;
	while (line.size() < 65536)
		line += "1 ";
	std::vector<std::string> ones(16383, "1");
	put(dir / "huge.ans", join(ones) + "\n" + join(ones) + "\n");
	put(dir / "head.out", line + std::string(65536, '\0'));
	put(dir / "huge.out", line);
	fs::resize_file(dir / "huge.out", std::uintmax_t{1} << 30);

	/* 10 MB of carriage returns, alone and with a digit after every 99,
	 * and a file with CR LF line ends. */
	put(dir / "crs.out", std::string(10000000, '\r'));
	std::string dense;
	for (int i = 0; i < 100000; i++)
		dense += std::string(99, '\r') + "7";
	put(dir / "crdense.out", dense);
	std::string crlf;
	for (int i = 0; i < 2; i++)
		crlf += join(digits(3276, 10)) + "\r\n";
	put(dir / "crlf.ans", crlf);
	put(dir / "crlf.out", crlf);

	/* A right answer made against a seed known in advance, as if the
	 * seed could be read: lines of 8,191 three-byte words, 256 of them
	 * on one slot, as many as a count and a take of them pass over
	 * within the limit, so that no other seed is drawn. */
	sethash(knownseed);
	const int ownbits = tablebits(2 * 8191), own = 1 << (ownbits - 1);
	std::vector<std::string> known, rest;
	for (char x : wide)
		for (char y : wide)
			for (char z : wide) {
				char text[24] = {x, y, z};
				if (homeslot(text, ownbits) == own) {
					if (known.size() < 256)
						known.push_back(text);
				} else if (rest.size() < 8191 - 256 &&
				           rng() % 512 == 0) {
					rest.push_back(text);
				}
			}
	known.insert(known.begin(), rest.begin(), rest.end());
	put(dir / "knownseed.ans", join(known) + "\n" + join(known) + "\n");
	put(dir / "knownseed.out", join(known) + "\n" + join(known) + "\n");
	return 0;
}
