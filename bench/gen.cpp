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
