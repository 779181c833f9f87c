/* SPDX-License-Identifier: MIT */
#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "frontends.h"

namespace
{

/* A line of n characters: one-character weights with a blank between. */
std::string
line(size_t n)
{
	// Bytes are added one at a time, sevens at even offsets and blanks at odd ones, so an even n
	// ends in a blank and an odd n in a weight. line(32766) holds 16,383 weights, and so does
	// line(32765), which only lacks the last blank.
	std::string s;
	while (s.size() < n)
		s += s.size() % 2 == 0 ? '7' : ' ';
	return s;
}

/* n distinct weights, w00 w01 ... or with another first letter. */
std::string
weights(int n, char first = 'w')
{
	// A blank follows every weight, the last one too, because replaced() finds a weight by the
	// blank after it. The two digits hold for n up to 100; from there on i / 10 is no longer one
	// digit.
	std::string s;
	for (int i = 0; i < n; i++) {
		// The array has exactly four bytes and no terminating NUL, so its length is passed to
		// append below.
		const char w[] = {first, static_cast<char>('0' + i / 10),
		                  static_cast<char>('0' + i % 10), ' '};
		s.append(w, sizeof w);
	}
	return s;
}

/* s with each of its weights in from made the one in to. */
std::string
replaced(std::string s,
         const std::vector<std::pair<std::string, std::string>> &changes)
{
	// The changes run in order, each on the first match only, and the blank stays: w05 to a1 turns
	// "w05 " into "a1 ". A weight that is not there makes find return npos, and replace then
	// throws std::out_of_range. Changing w10 to w11 leaves w11 twice, which is how a case gets a
	// duplicate with the count unchanged.
	for (const auto &[from, to] : changes)
		s.replace(s.find(from + " "), from.size(), to);
	return s;
}

const std::string bom = "\xef\xbb\xbf";
// The 32,766 characters include the line feed if the line has one: 32,765 and a line feed fit, and
// so do 32,766 at the end of the file, but 32,766 and a line feed do not.
const std::string long1 =
    "correct answer: line 1 is longer than one read (32,766 characters)";
const std::string long2 =
    "correct answer: line 2 is longer than one read (32,766 characters)";
const std::string hasbom =
    "correct answer: starts with a UTF-8 byte order mark";
const std::string nul1 = "correct answer: weights follow a NUL byte on line 1";
const std::string nul2 = "correct answer: weights follow a NUL byte on line 2";
// Carriage returns right before a line feed, a character of code 26 or the end of the file are
// accepted. Before anything else, even a blank or a NUL, they lead to this refusal.
const std::string cr1 =
    "correct answer: a carriage return on line 1 is not a line end";
const std::string cr2 =
    "correct answer: a carriage return on line 2 is not a line end";
const std::string end1 =
    "correct answer: weights follow a character of code 26 on line 1";
const std::string end2 =
    "correct answer: weights follow a character of code 26 on line 2";

/* A correct answer, judged against itself: either right, or refused. */
struct shapecase {
	// Becomes part of the test's name, so it must be unique in the table and made of letters and
	// digits, as GoogleTest requires.
	std::string name;
	std::string correct;
	// This is right where the file can be judged, or else one of the refusals above.
	std::string message; /* what the front ends say */
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// shapecase. A failure then shows the case's name rather than a dump of the object, whose strings
// can run to 70,000 bytes.
void
PrintTo(const shapecase &c, std::ostream *os)
{
	*os << c.name;
}

std::vector<shapecase>
shapecases()
{
	return {
	    {"fits32765andlinefeed", line(32765) + "\n4\n", right},
	    {"cut32766andlinefeed", line(32766) + "\n4\n", long1},
	    {"fitslastline32766", line(32766), right},
	    {"fitslastsecondline32766", "4\n" + line(32766), right},
	    {"cutsecondline32767", "4\n" + line(32767), long2},
	    {"cutsecondline32766andlinefeed", "4\n" + line(32766) + "\n",
	     long2},
	    {"crlfnotcounted", line(32765) + "\r\n4\r\n", right},
	    {"crsbeforelinefeednotcounted",
	     line(32765) + std::string(40, '\r') + "\n4\n", right},
	    {"crsinsideline",
	     line(16000) + std::string(40, '\r') + line(16765).substr(1) +
	         "\r\n4\n",
	     cr1},
	    {"cut32766andcrlf", line(32766) + "\r\n4\r\n", long1},
	    {"fits32766thencrsonly", "4\n" + line(32766) + "\r\r\r", right},
	    {"fits32766thentextend", line(32766) + "\x1a" + "5 5\n", end1},
	    /* Read 2 is then the rest of line 1, and ends before line 2. */
	    {"fits32766thentextendblanks", line(32766) + "\x1a \t\n4\n", right},
	    {"fits32766thentextendonly", line(32766) + "\x1a", right},
	    /* Both reads end before the code 26. */
	    {"fitssecond32766thentextend",
	     "4\n" + line(32766) +
	         "\x1a"
	         "5\n",
	     right},
	    {"cut20000words", line(40000) + "\n4\n", long1},
	    {"bom", bom + "5 3\n4\n", hasbom},
	    {"bomandcut", bom + line(40000) + "\n", hasbom},
	    {"bomnotatstart", "5 " + bom + "3\n4\n", right},
	    {"bomfirsttwobytesonly", bom.substr(0, 2) + "5 3\n4\n", right},
	    {"cutbothreads", line(70000) + "\n4\n", long1},
	    /* A NUL ends its line's words: a weight after it is lost. */
	    {"nulthenweight", std::string("5 3\0 1\n4\n", 9), nul1},
	    {"nulthenblanks", std::string("5 3\0 \t\v\n4\n", 11), right},
	    {"nulsthennothing", std::string("5 3\0\0\n4\n", 9), right},
	    {"nulinaword", std::string("5 3x\0y\n4\n", 10), nul1},
	    {"nulonline2", std::string("5\n4\0 7\n", 8), nul2},
	    {"nulonline3", std::string("5\n4\n3\0 7\n", 10), right},
	    /* Code 26 ends the text: a weight the reads would take is lost. */
	    {"textendthenweight", "5 3\x1a 1\n4\n", end1},
	    {"textendthenline2", "5 3\x1a\n4\n", end1},
	    {"textendthenlastbyte",
	     "5 3\x1a"
	     "1",
	     end1},
	    {"textendthenblanks", "5 3\n4\x1a \r\n", right},
	    {"textendonline2",
	     "5\n4\x1a"
	     "4\n",
	     end2},
	    {"textendthenline3",
	     "5\n4\n\x1a"
	     "9\n",
	     right},
	    {"textendline1thenline3", "5\x1a\n\n9\n", right},
	    {"textendthennulfirst", std::string("5\x1a\0 9\n4\n", 9), end1},
	    /* Whatever stands between: blanks, NULs, another code 26; as far
	     * as the two reads go, counted as they count, carriage returns
	     * dropped. */
	    {"textendthennulonly", std::string("5\x1a \0 9\n", 8), end1},
	    {"textendnulbefore",
	     std::string("5 3\0\x1a"
	                 "1\n4 4\n",
	                 11),
	     end1},
	    {"textendtwiceonline1",
	     "5\x1a\x1a"
	     "9\n4\n",
	     end1},
	    {"textendtwiceonline2",
	     "5 3 1\n4\x1a\x1a"
	     "4\n",
	     end2},
	    {"textendthencrs", "1\x1a" + std::string(65533, '\r') + "2", end1},
	    {"textendthenblanksoutlastbothreads",
	     "1\x1a" + std::string(40000, ' ') + "\n2\n", right},
	    {"textendtrapbeyondoneread",
	     "5\x1a" + std::string(40000, ' ') + "9\n", end1},
	    {"textendweightatlastofread2",
	     "1\x1a" + std::string(65530, ' ') + "2", end1},
	    {"textendweightjustpastread2",
	     "1\x1a" + std::string(65531, ' ') + "2", right},
	    {"textendweightpastread1online2",
	     "1\x1a" + std::string(32764, ' ') + "\n2", end1},
	    /* A carriage return is dropped: what it stood between joins. */
	    {"lonecr", "5 3 1\r4 4\r", cr1},
	    {"crbeforeblank", "5 3\r 1\n4\n", cr1},
	    {"crbeforecrandlinefeed", "5 3\r\r\n4\r\n", right},
	    {"crattheend", "5 3\n4\r", right},
	    {"crsattheend", "5 3\n4\r\r\r", right},
	    {"crbeforetextend", "5 3\r\x1a", right},
	    {"crbeforenul", std::string("5 3\r\0\n4\n", 9), cr1},
	    {"crsonline2", "5\n4\r\r4\n", cr2},
	    {"crsonline3", "5\n4\n3\r4\n", right},
	    /* The last of a run of carriage returns ends one read's buffer of
	     * 32 KiB, and what follows it begins the next. */
	    {"crsendabuffer", line(30000) + std::string(2768, '\r') + "5\n4\n",
	     cr1},
	    {"crsendabufferbeforelinefeed",
	     line(30000) + std::string(2768, '\r') + "\n4\n", right},
	};
}

class shapetest : public frontendtest,
                  public testing::WithParamInterface<shapecase>
{
};

// Both files hold the same bytes, so no difference between them can explain a refusal: it comes
// from the shape of the correct answer alone.
TEST_P(shapetest, frontendsrefuseonlyanswersthereadscannotjudge)
{
	const shapecase &c = GetParam();
	const std::string correct = put("correct.out", c.correct);
	const std::string test = put("test.out", c.correct);

	expectall(correct, test, c.message);
	/* The classic program keeps the old rules: a self-check passes. */
	EXPECT_EQ(run({bin, correct, test}).out, right);
}

// The last argument names each test after its case instead of its index, so adding a case in the
// middle of the table renames no other test.
INSTANTIATE_TEST_SUITE_P(jury, shapetest, testing::ValuesIn(shapecases()),
                         [](const testing::TestParamInfo<shapecase> &i) {
	                         return i.param.name;
                         });

/*
 * The check docs/judges.md gives organisers, pasted as it stands, over the
 * shipped examples and one answer of each refused shape: it names each
 * refused file and its fault, and nothing else.
 */
TEST_F(frontendtest, organiserscheckofanswersnamesthefaults)
{
	if (!linuxjudges)
		GTEST_SKIP() << "the check runs in a POSIX shell";
	const std::string doc =
	    slurp(fs::path(PANCHECK_SOURCE) / "docs/judges.md");
	const size_t at = doc.find("### Checking a package's answers");
	ASSERT_NE(at, std::string::npos);
	const size_t from = doc.find("```sh\n", at) + 6;
	const std::string loop = doc.substr(from, doc.find("```", from) - from);

	fs::create_directories(dir / "build");
	fs::create_symlink(testlibbin, dir / "build/pancheck-testlib");
	fs::create_directories(dir / "examples");
	for (const char *f : {"correct.out", "test.out", "wrong.out"})
		fs::copy_file(fs::path(PANCHECK_SOURCE) / "examples" / f,
		              dir / "examples" / f);
	std::string want;
	for (const shapecase &c : shapecases()) {
		if (c.message == right)
			continue;
		std::string name = "examples/" + c.name + ".out";
		std::ofstream(dir / name, std::ios::binary) << c.correct;
		want += name + ": FAIL " + c.message + "\n";
	}
	std::ofstream(dir / "check.sh")
	    << "cd " << dir.string() << " && " << loop;
	result r = exec("/bin/sh", {(dir / "check.sh").string()});
	EXPECT_EQ(r.status, 0);
	std::vector<std::string> got, expected;
	std::istringstream g(r.out), w(want);
	for (std::string l; std::getline(g, l);)
		got.push_back(l);
	for (std::string l; std::getline(w, l);)
		expected.push_back(l);
	std::sort(got.begin(), got.end());
	std::sort(expected.begin(), expected.end());
	EXPECT_EQ(got, expected);
}

TEST_F(frontendtest, juryfaultcomesbeforetheoutput)
{
	const std::string cut = put("cut", line(32766) + "\n4\n");

	// Judged on its own, this output would be wrong; the fault in the correct answer must still be
	// what is reported.
	expectall(cut, put("wrong", "1\n"), long1);
	// No file of this name was made, so the correct answer has to be refused before a missing
	// output is complained of.
	expectall(cut, dir / "none", long1);
	expectall(put("bom", bom + "1\n"), put("right", "1\n"), hasbom);
}

TEST_F(frontendtest, sameshapesintheoutputarethecontestants)
{
	const std::string correct = put("correct", "5 3\n4\n");

	// The mark sticks to the first weight, which leaves two weights on pan 1 and so a verdict on
	// contents, not on the count. Bytes that cannot be printed are shown as \x and two hex digits.
	expectall(correct, put("bom", bom + "5 3\n4\n"),
	          content1("\\xef\\xbb\\xbf5"),
	          {"pan 1: 2 expected, 2 found; missing: 5; extra: "
	           "\\xef\\xbb\\xbf5."});
	expectall(correct, put("cut", line(32766) + "\n4\n"), count1,
	          {"pan 1: 2 expected, 16383 found; missing: 3, 5; extra: 7 "
	           "(x16383).",
	           "pan 2: 1 expected, 0 found; missing: 4.",
	           "output line 1 is longer than one read (32,766 "
	           "characters): its tail was judged as pan 2, and line 2 "
	           "was not read."});
	/* What a correct answer may not hold, an output is judged by. */
	const std::string answer = put("answer", "5 3 1\n4 4\n");
	// The carriage return goes and 1 and 4 join, so pan 1 holds 5, 3, 14 and 4, and nothing is
	// left for pan 2. Weights are listed in byte order, which puts 14 before 4.
	expectall(answer, put("cr", "5 3 1\r4 4\r"), count1,
	          {"pan 1: 3 expected, 4 found; missing: 1; extra: 14, 4.",
	           "pan 2: 2 expected, 0 found; missing: 4 (x2)."});
	// The NUL hides the 1 behind it but not the next line, so pan 2 is still right and gets no
	// line.
	expectall(answer, put("nul", std::string("5 3\0 1\n4 4\n", 11)), count1,
	          {"pan 1: 3 expected, 2 found; missing: 1."});
	expectall(answer, put("textend", "5 3 1\x1a\n4 4\n"), count2,
	          {"pan 2: 2 expected, 0 found; missing: 4 (x2)."});
}

/* n distinct weights of len bytes from 128 to 255, from seed. */
std::vector<std::string>
highwords(size_t n, size_t len, unsigned seed)
{
	// The C++ standard fixes the sequence mt19937 gives for a seed, so the words are the same on
	// every platform and a failure can be repeated. No byte from 128 up is an ASCII blank, a line
	// end, a NUL or code 26, so each word stays one weight.
	std::mt19937 r(seed);
	std::vector<std::string> w(n);
	for (std::string &x : w)
		for (size_t i = 0; i < len; i++)
			x += static_cast<char>(128 + r() % 128);
	return w;
}

std::string
joined(const std::vector<std::string> &w)
{
	std::string s;
	// There is no blank after the last word, so n words of len bytes make n * (len + 1) - 1 bytes:
	// 200 words of 64 give 12,999. screencases() relies on this to cut after a whole word.
	for (const std::string &x : w)
		s += (s.empty() ? "" : " ") + x;
	return s;
}

/*
 * Wrong answers whose jury's lines would each be longer than a judge
 * shows: many distinct long weights of high bytes, each of them four
 * bytes shown, on both pans and in both lists, with the longest verdict
 * line and with a cut output line.
 */
struct screencase {
	// No expected text is kept here, as the test takes it from model::judge.
	std::string name;
	std::string correct;
	std::string test;
};

void
PrintTo(const screencase &c, std::ostream *os)
{
	*os << c.name;
}

std::vector<screencase>
screencases()
{
	// Pan 1 and pan 2 of the correct answer in the first two cases: 12,999 bytes each, well within
	// one read.
	const auto a = highwords(200, 64, 1), b = highwords(200, 64, 2);
	// 505 words of 64 bytes make 32,824 bytes, more than one read: pan 1 gets 504 words and 6
	// bytes of the last, and its other 58 bytes become pan 2. Cut to 200 * 65 - 1 bytes, c is
	// exactly 200 words, so the counts agree and the verdict has to quote a weight.
	const auto c = highwords(505, 64, 3), d = highwords(200, 64, 4);
	// 30 words of 1,000 bytes make 30,029 bytes, which still fit in one read, so these weights are
	// long without a cut line.
	const auto e = highwords(30, 1000, 5), f = highwords(30, 1000, 6);
	return {
	    {"countsandacutline", joined(a) + "\n" + joined(b) + "\n",
	     joined(c) + "\n" + joined(d) + "\n"},
	    {"longestverdictline", joined(a) + "\n" + joined(b) + "\n",
	     joined(c).substr(0, 200 * 65 - 1) + "\n" + joined(d) + "\n"},
	    {"secondpan", "1\n" + joined(e) + "\n", "1\n" + joined(f) + "\n"},
	    {"manyshortoneachside",
	     joined(highwords(8000, 3, 7)) + "\n" +
	         joined(highwords(8000, 3, 8)) + "\n",
	     joined(highwords(8000, 3, 9)) + "\n" +
	         joined(highwords(8000, 3, 10)) + "\n"},
	};
}

/*
 * Runs the Kattis and CMS programs on the two files, each as the model
 * says, and checks what every judge shows within its 2,000 bytes:
 * judgemessage.txt, CMS's standard error, every byte counted, and CMS's
 * admin text, its lines joined with spaces and every '%' doubled, as CMS
 * makes it. Every pan that differs still has its line, each ending in a
 * full stop, so that joined, each pan's part still shows where it ends.
 * Returns the measure of the message as the fit counts it.
 */
class screenbase : public frontendtest
{
      protected:
	size_t expectscreen(const std::string &correct,
	                    const std::string &test);
};

size_t
screenbase::expectscreen(const std::string &correct, const std::string &test)
{
	const model::verdict want = model::judge(slurp(correct), slurp(test));
	const fs::path feedback = dir / "screen";
	fs::remove_all(feedback);
	fs::create_directory(feedback);
	exec(kattisbin, {input, correct, feedback.string()}, test);
	const std::string message = slurp(feedback / "judgemessage.txt");
	EXPECT_EQ(message, lines("", want.jury, want.explanation));
	EXPECT_LE(message.size(), 2000U);

	std::string admin;
	const std::string cms = exec(cmsbin, {input, correct, test}).err;
	EXPECT_EQ(cms, lines("ADMIN_MESSAGE: ", want.jury, want.explanation));
	EXPECT_LE(cms.size(), 2000U);
	std::istringstream err(cms);
	const std::string tag = "ADMIN_MESSAGE:";
	size_t lines = 0, measure = want.jury.size() + 1;
	for (std::string l; std::getline(err, l);) {
		if (l.rfind(tag, 0) != 0)
			continue;
		measure +=
		    l.size() + 1 +
		    static_cast<size_t>(std::count(l.begin(), l.end(), '%'));
		l = l.substr(l.find_first_not_of(' ', tag.size()));
		EXPECT_EQ(l.back(), '.') << l;
		admin += (admin.empty() ? "" : " ") + l;
		lines++;
	}
	const auto percents =
	    static_cast<size_t>(std::count(admin.begin(), admin.end(), '%'));
	EXPECT_LE(admin.size() + percents, 2000U);
	EXPECT_EQ(lines, want.explanation.size());
	for (size_t i = 1; i < want.explanation.size(); i++) {
		const std::string &next = want.explanation[i];
		EXPECT_NE(admin.find(". " + next.substr(0, next.find(':') + 1)),
		          std::string::npos)
		    << next;
	}
	return measure;
}

class screentest : public screenbase,
                   public testing::WithParamInterface<screencase>
{
};

TEST_P(screentest, jurymessagefitsajudgesscreen)
{
	const screencase &c = GetParam();
	if (!linuxjudges)
		GTEST_SKIP() << "Kattis and CMS run on Linux only";
	const std::string correct = put("correct.out", c.correct);
	const std::string test = put("test.out", c.test);
	const model::verdict want = model::judge(slurp(correct), slurp(test));
	expectall(correct, test, want.jury, want.explanation);
	expectscreen(correct, test);
	for (const std::string &l : want.explanation)
		if (l.rfind("pan ", 0) == 0 &&
		    l.find("; ") != std::string::npos) {
			EXPECT_NE(l.find("more"), std::string::npos) << l;
		}
}

INSTANTIATE_TEST_SUITE_P(jury, screentest, testing::ValuesIn(screencases()),
                         [](const testing::TestParamInfo<screencase> &i) {
	                         return i.param.name;
                         });

/* The measure of a message as the fit counts it: the verdict line as it
 * is, and each jury line with CMS's lead and each '%' twice. */
size_t
measured(const model::verdict &v)
{
	size_t n = v.jury.size() + 1;
	for (const std::string &l : v.explanation)
		n += 15 + l.size() + 1 +
		     static_cast<size_t>(std::count(l.begin(), l.end(), '%'));
	return n;
}

/*
 * Random wrong answers of random weights: high bytes, '%', backslashes and
 * control bytes, of 1 to 5,000 bytes, up to 2,000 a pan, some output lines
 * cut by a read: every judge's screen holds them, with both pans' lines and
 * the note of a cut line in it.
 */
TEST_F(screenbase, jurymessagefitsonrandomwronganswers)
{
	if (!linuxjudges)
		GTEST_SKIP() << "Kattis and CMS run on Linux only";
	std::mt19937 r(20270102);
	const std::string odd = "%\\\x01\x02\x1b\x7f\x80\xc3\xff%";
	auto weight = [&] {
		size_t len = r() % 4 == 0 ? 1 + r() % 5000 : 1 + r() % 12;
		std::string w;
		for (size_t k = 0; k < len; k++)
			w += r() % 3 ? odd[r() % odd.size()]
			             : static_cast<char>('a' + r() % 26);
		return w;
	};
	auto line = [&](bool cut) {
		std::string l;
		for (size_t i = 0, n = 1 + r() % 2000; i < n; i++) {
			std::string w = weight();
			if (l.size() + w.size() + 1 > 32000)
				break;
			if (!l.empty())
				l += ' ';
			l += w;
		}
		while (cut && l.size() <= 32766) {
			l += ' ';
			l += weight();
		}
		l += '\n';
		return l;
	};
	for (int round = 0; round < 120; round++) {
		bool cut = round % 5 == 0;
		std::string correct =
		    put("correct.out", line(false) + line(false));
		std::string test = put("test.out", line(cut) + line(false));
		model::verdict want = model::judge(slurp(correct), slurp(test));
		ASSERT_EQ(want.status, 1) << round;
		EXPECT_LE(measured(want), 2000U) << round;
		expectscreen(correct, test);
		if (cut) {
			EXPECT_EQ(
			    want.explanation.back().rfind("output line 1", 0),
			    0U);
		}
		ASSERT_FALSE(HasFailure()) << round;
	}
}

/*
 * Messages that fill the screen to the byte, and one byte past: two lists
 * of ten weights on pan 1, one of them counted twice, and a list on pan 2
 * whose last weight is of any length up to 64 bytes; of letters, of '%',
 * which counts twice, and with a count of two digits. At 2,000 the whole
 * message is written; past it, the lists give way. A byte miscounted
 * anywhere in the fit shows at one of the two.
 */
TEST_F(screenbase, jurymessagefillstothebyte)
{
	if (!linuxjudges)
		GTEST_SKIP() << "Kattis and CMS run on Linux only";
	for (const char *kind : {"letters", "percent", "twodigits"}) {
		const char fill = kind[0] == 'p' ? '%' : 'q';
		const int times = kind[0] == 't' ? 12 : 1;
		auto files = [&](size_t k, size_t len, size_t last) {
			std::string g1, t1, g2;
			for (size_t i = 0; i < 10; i++) {
				g1 += std::string(60,
				                  static_cast<char>('a' + i)) +
				      " ";
				t1 += std::string(60,
				                  static_cast<char>('A' + i)) +
				      " ";
			}
			t1 += "A";
			for (size_t i = 0; i < k; i++) {
				std::string w(i + 1 < k ? len : last, fill);
				w[0] = static_cast<char>('a' + i);
				for (int n = 0; n < times; n++)
					g2 += w + " ";
			}
			return std::pair{g1 + "\n" + g2 + "\n", t1 + "\n\n"};
		};
		bool found = false;
		for (size_t k = 1; k <= 10 && !found; k++)
			for (size_t len = 40; len <= 64 && !found; len++)
				for (size_t last = 2; last < 64 && !found;
				     last++) {
					auto [g, t] = files(k, len, last);
					auto [g2, t2] = files(k, len, last + 1);
					model::verdict v = model::judge(g, t);
					model::verdict past =
					    model::judge(g2, t2);
					if (measured(v) != 2000 ||
					    v.explanation[1].find("more") !=
					        std::string::npos)
						continue;
					found = true;
					SCOPED_TRACE(kind);
					EXPECT_EQ(
					    expectscreen(put("correct.out", g),
					                 put("test.out", t)),
					    2000U);
					/* Whole, it would be over. */
					EXPECT_LE(measured(past), 2000U);
					expectscreen(put("correct.out", g2),
					             put("test.out", t2));
				}
		EXPECT_TRUE(found) << kind << ": no message of 2,000 bytes";
	}
}

/* A wrong answer and what the jury alone is told of it. */
struct whycase {
	std::string name;
	// The two files' bytes as they are, line feeds included; "\n\n" at the end makes pan 2 an
	// empty line.
	std::string correct;
	std::string test;
	// The verdict line. Where it quotes a weight, that is the first extra one in byte order, not
	// in the order of the output: for "ok \xff b%" it is b%.
	std::string message;
	// One entry for each pan that differs, pan 1 first, then one for an output line that was cut.
	std::vector<std::string> why;
};

void
PrintTo(const whycase &c, std::ostream *os)
{
	*os << c.name;
}

std::vector<whycase>
whycases()
{
	const std::string x50(50, 'x'), y49(49, 'y');
	// 50 + 1 + 49 = 100 bytes. Weights over 64 bytes are shown by their first and last 32, so the
	// escape byte in the middle does not appear, while 64 bytes are shown whole. The verdict line
	// instead keeps the first 64 bytes and adds dots: 50 x and 14 y.
	const std::string longword = x50 + "\x1b" + y49;

	// A list names at most ten different weights and counts the rest, so 80 missing give ten and
	// "70 more". The number after x is the surplus, not the total: w05 four times against once is
	// "(x3)". A line of 70,000 characters fills both reads with 16,383 weights each, and its last
	// 4,468 characters are never read. A backslash is shown as \x5c, so it cannot be mistaken for
	// the start of an escape.
	return {
	    /* Pans of many words are told from counts, not sorted, while
	     * no more than a few dozen words differ. */
	    {"manyweightsafewchanged",
	     weights(80) + "\n" + weights(80) + "\n",
	     replaced(weights(80),
	              {{"w05", "a1"}, {"w06", "a1"}, {"w70", "zz"}}) +
	         "\n" + replaced(weights(80), {{"w10", "w11"}}) + "\n",
	     content1("a1"),
	     {"pan 1: 80 expected, 80 found; missing: w05, w06, w70; extra: a1 "
	      "(x2), zz.",
	      "pan 2: 80 expected, 80 found; missing: w10; extra: w11."}},
	    {"manyweightsallchanged",
	     weights(80) + "\n\n",
	     weights(80, 'v') + "\n\n",
	     content1("v00"),
	     {"pan 1: 80 expected, 80 found; missing: w00, w01, w02, w03, "
	      "w04, w05, w06, w07, w08, w09, ... and 70 more; extra: v00, "
	      "v01, v02, v03, v04, v05, v06, v07, v08, v09, ... and 70 "
	      "more."}},
	    {"missingonly",
	     "1 2 3\n\n",
	     "3 1\n\n",
	     count1,
	     {"pan 1: 3 expected, 2 found; missing: 2."}},
	    {"extraonly",
	     "1\n\n",
	     "1 1\n\n",
	     count1,
	     {"pan 1: 1 expected, 2 found; extra: 1."}},
	    {"bothwithmultiplicities",
	     "1 2 2 2 5 9\n\n",
	     "3 5 7 1 3 9\n\n",
	     content1("3"),
	     {"pan 1: 6 expected, 6 found; missing: 2 (x3); extra: 3 (x2), "
	      "7."}},
	    {"expectedtwicegivenonce",
	     "4 4 6\n\n",
	     "4 6 6\n\n",
	     content1("6"),
	     {"pan 1: 3 expected, 3 found; missing: 4; extra: 6."}},
	    {"secondpancontents",
	     "1\n3 4\n",
	     "1\n4 5\n",
	     content2,
	     {"pan 2: 2 expected, 2 found; missing: 3; extra: 5."}},
	    {"secondpancountonly",
	     "1 2\n3\n",
	     "2 1\n3 3\n",
	     count2,
	     {"pan 2: 1 expected, 2 found; extra: 3."}},
	    {"bothpans",
	     "1 2\n3\n",
	     "1\n3 4\n",
	     count1,
	     {"pan 1: 2 expected, 1 found; missing: 2.",
	      "pan 2: 1 expected, 2 found; extra: 4."}},
	    {"pansswapped",
	     "1 2\n3\n",
	     "3\n1 2\n",
	     count1,
	     {"pan 1: 2 expected, 1 found; missing: 1, 2; extra: 3.",
	      "pan 2: 1 expected, 2 found; missing: 3; extra: 1, 2."}},
	    {"tenweightsallshown",
	     weights(10) + "\n\n",
	     "\n\n",
	     count1,
	     {"pan 1: 10 expected, 0 found; missing: w00, w01, w02, w03, "
	      "w04, w05, w06, w07, w08, w09."}},
	    /* A pan matched word by word, against none or one. */
	    {"manyweightsagainstnone",
	     weights(80) + "\n\n",
	     "\n\n",
	     count1,
	     {"pan 1: 80 expected, 0 found; missing: w00, w01, w02, w03, "
	      "w04, w05, w06, w07, w08, w09, ... and 70 more."}},
	    {"manyweightsagainstone",
	     weights(80) + "\n\n",
	     "w03\n\n",
	     count1,
	     {"pan 1: 80 expected, 1 found; missing: w00, w01, w02, w04, "
	      "w05, w06, w07, w08, w09, w10, ... and 69 more."}},
	    {"elevenweightscut",
	     weights(11) + "\n\n",
	     "\n\n",
	     count1,
	     {"pan 1: 11 expected, 0 found; missing: w00, w01, w02, w03, "
	      "w04, w05, w06, w07, w08, w09, ... and 1 more."}},
	    {"manyweightscut",
	     "\n" + weights(40) + "\n",
	     "\nw05 w05 w05 " + weights(40) + "\n",
	     count2,
	     {"pan 2: 40 expected, 43 found; extra: w05 (x3)."}},
	    {"hostilebytes",
	     "\x01"
	     "a \\ ok\n\n",
	     "ok \xff b%\n\n",
	     content1("b%"),
	     {"pan 1: 3 expected, 3 found; missing: \\x01a, \\x5c; extra: "
	      "b%, \\xff."}},
	    {"longweights",
	     longword + " " + std::string(64, 'z') + "\n\n",
	     x50 + "\n\n",
	     count1,
	     {"pan 1: 2 expected, 1 found; missing: " + std::string(32, 'x') +
	      "..." + std::string(32, 'y') + ", " + std::string(64, 'z') +
	      "; extra: " + x50 + "."}},
	    {"longweightsdifferingattheirend",
	     x50 + y49 + "a\n\n",
	     x50 + y49 + "b\n\n",
	     content1(x50 + std::string(14, 'y') + "..."),
	     {"pan 1: 1 expected, 1 found; missing: " + std::string(32, 'x') +
	      "..." + std::string(31, 'y') + "a; extra: " +
	      std::string(32, 'x') + "..." + std::string(31, 'y') + "b."}},
	    {"outputfirstlinecuttwice",
	     "1\n2\n",
	     line(70000) + "\n",
	     count1,
	     {"pan 1: 1 expected, 16383 found; missing: 1; extra: 7 (x16383).",
	      "pan 2: 1 expected, 16383 found; missing: 2; extra: 7 (x16383).",
	      "output line 1 is longer than one read (32,766 characters): "
	      "its tail was judged as pan 2, and line 2 was not read."}},
	    {"outputsecondlinecut",
	     "1\n2\n",
	     "1\n" + line(32767) + "\n",
	     count2,
	     {"pan 2: 1 expected, 16383 found; missing: 2; extra: 7 (x16383).",
	      "output line 2 is longer than one read (32,766 characters): "
	      "its tail was not read."}},
	};
}

class whytest : public frontendtest, public testing::WithParamInterface<whycase>
{
};

TEST_P(whytest, juryistoldwhatdiffers)
{
	const whycase &c = GetParam();
	// The two files may be written in either order, as C++ does not fix the order of arguments;
	// that is harmless because their names differ.
	expectall(put("correct.out", c.correct), put("test.out", c.test),
	          c.message, c.why);
}

INSTANTIATE_TEST_SUITE_P(jury, whytest, testing::ValuesIn(whycases()),
                         [](const testing::TestParamInfo<whycase> &i) {
	                         return i.param.name;
                         });

} // namespace
