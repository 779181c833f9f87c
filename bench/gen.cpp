/* SPDX-License-Identifier: MIT */
/*
 * Writes the benchmark's answer files into a directory: the same files
 * for the same build, so that instruction counts can be compared.
 */

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

static std::mt19937 rng(20261222);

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

int
main(int argc, char *argv[])
{
	if (argc != 2) {
		std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
		return 2;
	}
	const fs::path dir = argv[1];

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
	return 0;
}
