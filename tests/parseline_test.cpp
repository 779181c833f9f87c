/* SPDX-License-Identifier: MIT */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "model.h"
#include "pan.h"
#include "word8.h"

namespace
{

using namespace std::string_literals;

using words = std::vector<std::string>;

struct linecase {
	std::string name;
	std::string file;
	std::vector<words> reads; /* what each call in turn must give */
};

void
PrintTo(const linecase &c, std::ostream *os)
{
	*os << c.name;
}

/* Calls parseline on the file as many times as there are calls. */
std::vector<words>
readfile(const std::string &file, size_t calls)
{
	/* Cases run in parallel processes: each needs a file of its own. */
	std::string path = testing::TempDir() + "parselineXXXXXX";
	int fd = mkstemp(path.data());
	if (fd < 0)
		throw std::runtime_error("cannot make " + path);
	bool written = write(fd, file.data(), file.size()) ==
	               static_cast<ssize_t>(file.size());
	close(fd);
	if (!written)
		throw std::runtime_error("cannot write " + path);
	auto f = std::make_unique<textfile>();
	auto s = std::make_unique<pan>();
	std::vector<words> got;

	fd = openfile(path.c_str());
	if (fd < 0)
		throw std::runtime_error("cannot open " + path);
	textopen(*f, fd);
	for (size_t i = 0; i < calls; i++) {
		std::int16_t n = parseline(*f, *s);
		words w;
		for (int k = 0; k < n; k++)
			w.emplace_back(wordat(*s, k));
		got.push_back(w);
	}
	textclose(*f);
	EXPECT_FALSE(f->failed);
	std::remove(path.c_str());
	return got;
}

std::string
repeat(int count, const std::string &w)
{
	std::string line;
	for (int i = 0; i < count; i++)
		line += (i > 0 ? " " : "") + w;
	return line;
}

std::vector<linecase>
linecases()
{
	const std::string full(linemax, 'a');
	const std::string longword(1000, 'w');
	const std::string most = repeat(maxwords, "7");
	std::string fullwithcr;
	for (size_t i = 0; i < full.size(); i++)
		fullwithcr += (i % 1000 == 0 ? "\ra" : "a");

	return {
	    {"plain", "12 5 3\n", {{"12", "5", "3"}, {}}},
	    {"runsofblanksandtabs", "  12\t 5  3  \n", {{"12", "5", "3"}}},
	    {"allsixwhitespaces",
	     "a\vb\fc\td e\r\n",
	     {{"a", "b", "c", "d", "e"}}},
	    {"twolines", "1 2\n3\n", {{"1", "2"}, {"3"}}},
	    {"lastlinewithoutlinefeed", "1\n2 3", {{"1"}, {"2", "3"}, {}}},
	    {"emptyfile", "", {{}, {}}},
	    {"emptyandblanklines", "\n \t \n9\n", {{}, {}, {"9"}}},
	    {"crlf", "12 5\r\n3\r\n", {{"12", "5"}, {"3"}}},
	    {"lonecrisdropped", "1\r2 3\r\n", {{"12", "3"}}},
	    {"textendendsthefile", "1 2\x1a 3\n4\n", {{"1", "2"}, {}, {}}},
	    {"textendonsecondline",
	     "1\n2\x1a"
	     "3\n",
	     {{"1"}, {"2"}, {}}},
	    {"nulendsthewordsofitsline",
	     "1 2\0 3 4\n5\n"s,
	     {{"1", "2"}, {"5"}}},
	    {"nulatlinestart", "\0 1\n2\n"s, {{}, {"2"}}},
	    {"wordsaretext",
	     "05 5 -1 +2 1e3 0x1 ;",
	     {{"05", "5", "-1", "+2", "1e3", "0x1", ";"}}},
	    {"highbytesarewordcharacters",
	     "\xc3\xa9 \xa0x\x85\n",
	     {{"\xc3\xa9", "\xa0x\x85"}}},
	    {"fullreadleaveslinefeedfornext",
	     full + "\nb\n",
	     {{full}, {}, {"b"}}},
	    {"overlonglineiscut",
	     full + "bc d\ne\n",
	     {{full}, {"bc", "d"}, {"e"}}},
	    {"carriagereturnsarenotcounted",
	     fullwithcr + "\r\nb\n",
	     {{full}, {}, {"b"}}},
	    {"mostwordsoneread", most + "\n", {words(maxwords, "7"), {}}},
	    {"morethan220words", repeat(500, "10") + "\n", {words(500, "10")}},
	    {"linecrossesbufferfill",
	     std::string(32765, 'x') + "\n" + std::string(32765, 'y') +
	         "\nabcdefgh\r ij\n",
	     {{std::string(32765, 'x')},
	      {std::string(32765, 'y')},
	      {"abcdefgh", "ij"}}},
	    {"longwordkeptwhole", longword + " x\n", {{longword, "x"}}},
	};
}

class parselinetest : public testing::TestWithParam<linecase>
{
};

TEST_P(parselinetest, givesthewordsofeachread)
{
	const linecase &c = GetParam();
	EXPECT_EQ(readfile(c.file, c.reads.size()), c.reads);
}

INSTANTIATE_TEST_SUITE_P(lines, parselinetest, testing::ValuesIn(linecases()),
                         [](const testing::TestParamInfo<linecase> &i) {
	                         return i.param.name;
                         });

/*
 * Every byte value but NUL and code 26 (the end of the text), each in
 * turn: the blanks within a line separate words, carriage returns are
 * dropped, and every other byte is a word of its own, alone and next to
 * its neighbours.
 */
TEST(parseline, everybytevalue)
{
	const std::string blank = " \t\v\f";
	std::string alone, joined;
	words want, together(1);
	for (int c = 1; c < 256; c++) {
		const char b = static_cast<char>(c);
		if (c == '\n' || c == '\r' || c == 26 ||
		    blank.find(b) != std::string::npos)
			continue;
		alone += b;
		alone += blank[static_cast<size_t>(c) % blank.size()];
		want.emplace_back(1, b);
		together[0] += b;
		joined += b;
		if (c % 7 == 0)
			joined += '\r';
	}
	EXPECT_EQ(readfile(alone + "\n" + joined + "\n", 2),
	          (std::vector<words>{want, together}));
}

/* Lays the line out in a pan as a read leaves it, after a longer line
 * whose bytes are still there, and takes its words with scan. */
words
scanned(const std::string &line, int (*scan)(pan &, int), pan &s)
{
	std::memset(s.text, 'z', sizeof s.text);
	std::memcpy(s.text, line.c_str(), line.size() + 1);
	int n = scan(s, static_cast<int>(std::strlen(s.text)));
	words w;
	for (int i = 0; i < n; i++)
		w.emplace_back(wordat(s, i));
	return w;
}

/*
 * Lines of every length up to a few steps of the scan, and some long
 * ones, of random bytes with blanks between: the plain scan and the wide
 * one take the same words, those the model gives.
 */
TEST(scanline, plainandwidetakethesamewords)
{
	std::mt19937 r(20261223);
	auto s = std::make_unique<pan>();
	auto pick = [&](int n) {
		return std::uniform_int_distribution<int>(0, n - 1)(r);
	};
	const std::string blanks = " \t\n\v\f\r";

	for (int round = 0; round < 3000; round++) {
		int len = round < 2000 ? round % 70 : pick(linemax + 1);
		int blankish = 1 + pick(6);
		std::string line;
		for (int i = 0; i < len; i++)
			line += pick(blankish) == 0
			            ? blanks[static_cast<size_t>(pick(6))]
			            : static_cast<char>(1 + pick(255));
		const words want = model::wordsof(line);
		ASSERT_EQ(scanned(line, scanline8, *s), want) << round;
#ifdef __SSE2__
		ASSERT_EQ(scanned(line, scanline16, *s), want) << round;
#endif
	}
}

} // namespace
