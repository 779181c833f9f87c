/* SPDX-License-Identifier: MIT */
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "checker.h"

namespace
{

using namespace std::string_literals;

// One row of the verdict table: the contents of the correct file and of the output, and the exact
// text the checker must print for them. The name becomes part of a GoogleTest name, so it must be
// unique and made of letters, digits or underscores.
struct judgecase {
	std::string name;
	std::string correct;
	std::string test;
	std::string verdict;
};

// GoogleTest finds this by argument-dependent lookup and prints the name alone, which keeps rows
// of 32 KiB out of the failure messages.
void
PrintTo(const judgecase &c, std::ostream *os)
{
	*os << c.name;
}

// The digits depend on count alone and the seed sets only their order, so two calls with one count
// and different seeds give equal pans in different orders. Joined by single blanks they take 2 *
// count - 1 bytes: 16383 words make 32765, and with the line feed exactly one read of 32766.
std::string
numbers(int count, int seed)
{
	std::vector<int> v(static_cast<size_t>(count));
	for (int i = 0; i < count; i++)
		v[static_cast<size_t>(i)] = i % 10;
	std::mt19937 g(static_cast<unsigned>(seed));
	std::shuffle(v.begin(), v.end(), g);
	std::string s;
	for (int x : v) {
		if (!s.empty())
			s += ' ';
		s += std::to_string(x);
	}
	return s;
}

std::vector<judgecase>
judgecases()
{
	// Fills a whole read with no room for the line feed, so in the row that appends "b" that byte
	// is left for the second read and counts as a word of pan 2, where the correct file has none.
	const std::string full(32766, 'a');
	const std::string w(300, 'w');

	// Expected words follow byte order, not file order: "3 13" sorts as 13, 3 and "12 3" as 12, 3,
	// so the first place that differs names 12. The row with a NUL needs the s suffix, or its
	// string would end there, and the code 26 is split from the "2" after it because a hex escape
	// would take that digit too.
	return {
	    {"sameweightsinanyorder", "5 3 1\n4 4\n", "1 3 5\n4 4\n", right},
	    {"wrongweightnamed", "5 3 1\n4 4\n", "1 3 6\n4 4\n", content1("6")},
	    {"wordnamedinsortedorder", "3 13\n", "12 3\n", content1("12")},
	    {"repetitionsmatter", "1 1 2\n\n", "1 2 2\n\n", content1("2")},
	    {"byteordernotnumeric", "10 9\n\n", "9 11\n\n", content1("11")},
	    {"leadingzeromatters", "5\n\n", "05\n\n", content1("05")},
	    {"highbytessortafterascii", "a \xc3\n", "\xc4 b\n", content1("b")},
	    {"twoemptypans", "\n\n", " \t\n\n", right},
	    {"emptyfiles", "", "", right},
	    {"missingsecondline", "1 2\n\n", "2 1", right},
	    {"emptytestoutput", "1\n2\n", "", count1},
	    {"swappedlines", "1 2\n3\n", "3\n1 2\n", count1},
	    {"secondpancount", "1 2\n3\n", "2 1\n3 3\n", count2},
	    {"countsbeforecontents", "1 2\n3\n", "1 9\n3 4\n", count2},
	    {"firstpanbeforesecond", "1\n3\n", "2\n4\n", content1("2")},
	    {"secondpancontents", "1\n3 4\n", "1\n4 5\n", content2},
	    {"pansnotinterchangeable", "1\n2\n", "2\n1\n", content1("2")},
	    {"linesafterthesecondignored", "1\n2\nx\n", "1\n2\n3 4\n", right},
	    {"crlfsameaslf", "1 2\r\n3\r\n", "2 1\n3", right},
	    {"textendendstheanswer", "1\n2\n",
	     "1\n\x1a"
	     "2\n",
	     count2},
	    {"nulendsitsline", "1\n2\n", "1 \0 9 9\n2\n"s, right},
	    {"overlonglinetailissecondpan", full + "\n\n", full + "b\n",
	     count2},
	    {"manywordsshuffled", numbers(16383, 1) + "\n",
	     numbers(16383, 2) + "\n", right},
	    {"longwordscomparedwhole", w + "1 " + w + "3\n",
	     w + "3 " + w + "2\n", content1(w + "2")},
	    {"runsofwordssharingeightbytes", "abcdefgh1 abcdefgh2\n",
	     "abcdefgh1 abcdefgh1\n", content1("abcdefgh1")},
	    {"wordendsafterfirsteightbytes", "abcdefgh abcdefgh\n",
	     "abcdefgh abcdefghi\n", content1("abcdefghi")},
	    {"highbitpastword", "abc x\n", "x abc\x80\n", content1("abc\x80")},
	    {"wordendsaftersixteenbytes", "abcdefghijklmnop x\n",
	     "x abcdefghijklmnopq\n", content1("abcdefghijklmnopq")},
	};
}

/* Long words that differ in one byte, at each place in their first
 * steps of eight bytes and past them, or that go on by one byte there. */
TEST_F(checkertest, wordsdifferingatanybyte)
{
	// Twenty bytes give two full steps of eight and four bytes past them.
	const std::string word = "0123456789abcdefghij";
	for (size_t at = 0; at < word.size(); at++) {
		std::string other = word;
		// '~' sorts after every byte of word, so the changed word comes last in its pan and is the
		// one named, wherever the change falls.
		other[at] = '~';
		result r = judge(word + " " + word + "\n" + word + "\n",
		                 word + " " + other + "\n" + word + "\n");
		EXPECT_EQ(r.out, content1(other)) << at;
		r = judge("1\n" + word + " " + word + "\n",
		          "1\n" + other + " " + word + "\n");
		EXPECT_EQ(r.out, content2) << at;
		/* One byte longer, by a byte of the high bit alone, which a
		 * NUL is but for that bit. */
		const std::string head = word.substr(0, at + 1);
		r = judge(head + " " + head + "\n\n",
		          head + " " + head + "\x80\n\n");
		EXPECT_EQ(r.out, content1(head + "\x80")) << at;
		r = judge("\n" + head + " " + head + "\n",
		          "\n" + head + "\x80 " + head + "\n");
		EXPECT_EQ(r.out, content2) << at;
	}
}

/* Runs of one word, of every length around the four places compared at
 * a time, where the output has one fewer of the first word; with enough
 * other words that the pans are split by byte. */
TEST_F(checkertest, runsofonewordcounted)
{
	// The output trades one "a" for a "b", so the counts stay equal. With k = 2 and m = 3, a a b b
	// b meets a b b b b and the second place names "b". The sixteen "c" sort after both letters
	// and are the same in each pan.
	for (int k = 1; k <= 9; k++)
		for (int m = 1; m <= 9; m++) {
			std::string good = "c c c c c c c c c c c c c c c c ",
			            test = good;
			for (int i = 0; i < k + m; i++) {
				good += i < k ? "a " : "b ";
				test += i < k - 1 ? "a " : "b ";
			}
			result r = judge(good + "\n\n", test + "\n\n");
			EXPECT_EQ(r.out, content1("b")) << k << " " << m;
			r = judge("\n" + good + "\n", "\n" + test + "\n");
			EXPECT_EQ(r.out, content2) << k << " " << m;
		}
}

// The parameter comes from WithParamInterface because checkertest already brings the test base
// class; TestWithParam would add a second one.
class judgetest : public checkertest,
                  public testing::WithParamInterface<judgecase>
{
};

TEST_P(judgetest, writesverdict)
{
	const judgecase &c = GetParam();
	result r = judge(c.correct, c.test);
	EXPECT_EQ(r.out, c.verdict);
	EXPECT_EQ(r.status, c.verdict == right ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(answers, judgetest, testing::ValuesIn(judgecases()),
                         [](const testing::TestParamInfo<judgecase> &i) {
	                         return i.param.name;
                         });

TEST_F(checkertest, wrongargumentcountprintsusage)
{
	const std::string a = put("a", "1\n"), b = put("b", "1\n");
	const std::vector<std::vector<std::string>> calls = {
	    {bin}, {bin, a}, {bin, a, b, b}, {"judge/pc", a}, {}};

	for (const auto &args : calls) {
		// The last call passes no arguments at all, not even a program name, so args[0] may be
		// read only after the check for empty.
		std::string name = shownname(args.empty() ? "" : args[0], bin);
		result r = run(args);
		EXPECT_EQ(r.out, "Mode d'emploi: " + name +
		                     " <CORRECT.OUT> <TEST.OUT>");
		EXPECT_EQ(r.status, 1);
	}
}

TEST_F(checkertest, unreadablefilesreported)
{
	const std::string ok = put("ok", "1\n2\n");
	const std::string none = dir / "none";
	const std::string sub = dir / "sub";
	fs::create_directory(sub);
	// Where both files are bad, the correct one is reported, even if it is a directory and the
	// other does not exist.
	const std::vector<std::pair<std::vector<std::string>, std::string>>
	    calls = {
	        {{none, ok}, badgood},   {{ok, none}, badtest},
	        {{none, none}, badgood}, {{sub, ok}, badgood},
	        {{ok, sub}, badtest},    {{sub, none}, badgood},
	    };

	for (const auto &[args, verdict] : calls) {
		result r = run({bin, args[0], args[1]});
		EXPECT_EQ(r.out, verdict);
		EXPECT_EQ(r.status, 1);
	}
}

TEST_F(checkertest, specialandhugefilesjudged)
{
	const std::string example = put("example", "5 3 1\n4 4\n");
	const std::string blank = put("blank", "\n\n");
	// Ones at even places and blanks at odd ones make 16383 words in 32765 bytes; a line feed or
	// blank after them completes a read.
	std::string ones(32765, '1');
	for (size_t i = 1; i < ones.size(); i += 2)
		ones[i] = ' ';
	const std::string twolines = put("ones", ones + "\n" + ones + "\n");
	/* A 1 GiB output whose first line holds 64 KiB of words. */
	const std::string huge = put("huge", ones + ' ' + ones + ' ');
	// Growing the file appends zero bytes, which hold no words, so its two pans stay the two full
	// reads written above and match twolines.
	fs::resize_file(huge, std::uintmax_t{1} << 30);
	const std::vector<std::vector<std::string>> calls = {
	    {"/dev/null", "/dev/null", right}, {example, "/dev/null", count1},
	    {example, "/dev/zero", count1},    {blank, "/dev/zero", right},
	    {twolines, huge, right},           {example, huge, count1},
	};

	for (const auto &c : calls) {
		result r = run({bin, c[0], c[1]});
		EXPECT_EQ(r.out, c[2]) << c[0] << " " << c[1];
		EXPECT_EQ(r.status, c[2] == right ? 0 : 1);
	}
}

TEST_F(checkertest, filesleftunchanged)
{
	// Every byte value once, from 255 down. Code 26 ends the text after two words, 255 to 33 and
	// 31 to 27, against three in b, hence the count verdict.
	std::string junk;
	for (int i = 0; i < 256; i++)
		junk += static_cast<char>(255 - i);
	const std::string a = put("a", junk), b = put("b", "5 3 1\n4 4\n");
	fs::permissions(a, fs::perms::owner_read);
	// Taken after the file is written and before the run, so even a rewrite with the same bytes
	// would show.
	const auto when = fs::last_write_time(a);

	result r = run({bin, a, b});
	EXPECT_EQ(r.out, count1);
	EXPECT_EQ(slurp(a), junk);
	EXPECT_EQ(fs::last_write_time(a), when);
	EXPECT_EQ(slurp(b), "5 3 1\n4 4\n");
}

TEST_F(checkertest, unwrittenverdictisnotsuccess)
{
	const std::string a = put("a", "3 1 2\n5\n");
	const std::string err = dir / "stderr";
	// Writes to /dev/full fail for lack of space. The pans are equal, so a status of 1 can only
	// come from the failed write.
	EXPECT_EQ(spawn({bin, a, a}, "/dev/full", err), 1);
	EXPECT_EQ(fromtext(slurp(err)), "");
}

TEST_F(checkertest, closedpipeisnotsuccess)
{
	const std::string a = put("a", "3 1 2\n5\n");
	const std::string b = put("b", "3 1 2\n6\n");
	EXPECT_EQ(toclosedpipe(bin, {bin, a, a}, 1), 1);
	EXPECT_EQ(toclosedpipe(bin, {bin, a, b}, 1), 1);
}

/* Each run draws a seed of its own, which no earlier run foretells: ten
 * runs, ten seeds, none of them zero. */
TEST_F(checkertest, everyrundrawsitsownseed)
{
	if (!emulator.empty())
		GTEST_SKIP() << "the seed is drawn on this host";
	std::vector<std::string> seen;
	for (int i = 0; i < 10; i++) {
		result r = exec(SEEDSHOW_BIN, {});
		ASSERT_EQ(r.status, 0);
		// Two groups of sixteen digits, a blank and a line feed make 34.
		ASSERT_EQ(r.out.size(), 34U) << r.out;
		EXPECT_NE(r.out, "0000000000000000 0000000000000000\n");
		seen.push_back(r.out);
	}
	// std::unique drops only neighbours that are equal, so the seeds must be sorted first; it
	// returns the end when no two are the same.
	std::sort(seen.begin(), seen.end());
	EXPECT_EQ(std::unique(seen.begin(), seen.end()), seen.end());
}

TEST_F(checkertest, samefileforbothisright)
{
	const std::string a = put("a", "3 1 2\n5\n");
	result r = run({bin, a, a});
	EXPECT_EQ(r.out, right);
	EXPECT_EQ(r.status, 0);
}

} // namespace
