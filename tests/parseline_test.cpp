#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "pancheck.h"

namespace
{

using namespace std::string_literals;

struct linecase {
	std::string name;
	std::string file;
	std::vector<pan> reads; /* what each call in turn must give */
};

void
PrintTo(const linecase &c, std::ostream *os)
{
	*os << c.name;
}

/* Calls parseline as many times as the case expects reads. */
std::vector<pan>
readfile(const std::string &file, size_t calls)
{
	std::FILE *f = std::tmpfile();
	std::vector<pan> got;

	EXPECT_NE(f, nullptr);
	std::fwrite(file.data(), 1, file.size(), f);
	std::rewind(f);
	for (size_t i = 0; i < calls; i++) {
		pan s{"stale"};
		std::int16_t n = parseline(f, s);
		EXPECT_EQ(static_cast<size_t>(n), s.size());
		got.push_back(s);
	}
	std::fclose(f);
	return got;
}

std::string
words(int count, const std::string &w)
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
	const std::string most = words(linemax / 2, "7");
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
	    {"mostwordsoneread", most + "\n", {pan(linemax / 2, "7"), {}}},
	    {"morethan220words", words(500, "10") + "\n", {pan(500, "10")}},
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

} // namespace
