/* SPDX-License-Identifier: MIT */
#include <csignal>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "fixedhash.h"
#include "frontends.h"

namespace
{

using namespace std::string_literals;

// One row of the verdict table: two file contents and the message that expectall must see for
// them. The name doubles as the suffix of the generated test's name, so it must be unique and hold
// nothing but letters, digits and underscores.
struct verdictcase {
	std::string name;
	std::string correct;
	std::string test;
	std::string message;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// verdictcase. Without it a failing case would be printed as a dump of the object's bytes.
void
PrintTo(const verdictcase &c, std::ostream *os)
{
	*os << c.name;
}

std::vector<verdictcase>
verdictcases()
{
	// Each row but the first departs from its correct answer in one way. In "secondpancount" pan 1
	// is right in another order, "2 1" for "1 2", so the answer must come from pan 2, with two
	// words where one is expected. An empty output has no answer of its own: pan 1 has no word
	// where one is due, which gives count1.
	return {
	    {"right", "5 3 1\n4 4\n", "1 3 5\n4 4\n", right},
	    {"firstpancount", "1 2\n3\n", "1\n3\n", count1},
	    {"secondpancount", "1 2\n3\n", "2 1\n3 3\n", count2},
	    {"firstpanweight", "5 3 1\n4 4\n", "1 3 6\n4 4\n", content1("6")},
	    {"secondpanweight", "1\n3 4\n", "1\n4 5\n", content2},
	    {"emptyoutput", "1\n2\n", "", count1},
	};
}

// Joins the fixture, which supplies put and expectall, to the parameter interface, which supplies
// GetParam.
class verdicttest : public frontendtest,
                    public testing::WithParamInterface<verdictcase>
{
};

TEST_P(verdicttest, eachjudgegetsitsanswer)
{
	const verdictcase &c = GetParam();
	expectall(put("correct.out", c.correct), put("test.out", c.test),
	          c.message);
}

INSTANTIATE_TEST_SUITE_P(verdicts, verdicttest,
                         testing::ValuesIn(verdictcases()),
                         [](const testing::TestParamInfo<verdictcase> &i) {
	                         return i.param.name;
                         });

/*
 * A pair that the fixed hash of 1.3.0 let through as right: a correct pan
 * of 8,191 three-byte words, 128 of them on one slot of the table, and an
 * output with 137 wrong weights on that slot after its first 4,095 words
 * and a wrong one-byte weight last: its search gave way in the middle of
 * the take, with the list reordered so that its first and last words
 * stood as one-byte words one blank apart would, and the sort that
 * followed counted it as such.
 */
void
fixedhashtrap(std::string &good, std::string &test)
{
	// The crowded slot is the middle one of a table of 2^bits slots, which leaves room on both
	// sides for the words that must stay away from it.
	const int bits = fixedhash::tablebits(8191), slot = 1 << (bits - 1);
	std::vector<std::string> crowd, spread;
	std::vector<bool> taken(size_t{1} << bits);
	/* Bytes 33 to 255: enough words for 265 on one slot. */
	for (int i = 0; crowd.size() < 265 || spread.size() < 8063; i++) {
		// A fatal assertion can stand only in a function that returns void, so the two texts go
		// out through references. It also ends the search once all three-byte words are used up.
		ASSERT_LT(i, 223 * 223 * 223) << "too few words on one slot";
		// The number i written with three digits in base 223, each moved up by 33; 49729 is 223
		// squared. So i = 0 gives "!!!" and i = 223 gives "!\"!". Different values of i give
		// different words, and no byte is a blank or a control character below 33.
		std::string w = {char(33 + i / 49729), char(33 + i / 223 % 223),
		                 char(33 + i % 223)};
		int h = fixedhash::homeslot(w, bits);
		// Once the crowd has its 265 words, later words of that slot fall through to the next
		// test, which refuses them too.
		if (h == slot && crowd.size() < 265)
			crowd.push_back(w);
		else if ((h < slot || h > slot + 300) && !taken[size_t(h)] &&
		         spread.size() < 8063) {
			// Each spread word has a home slot to itself, and none has its home from slot to slot
			// + 300, so the 265 crowd words are the only chosen ones that start there.
			taken[size_t(h)] = true;
			spread.push_back(w);
		}
	}
	// The correct pan: 128 crowd words and 8,063 spread words make 8,191.
	std::vector<std::string> g(crowd.begin(), crowd.begin() + 128);
	g.insert(g.end(), spread.begin(), spread.end());
	// The output has as many words as the correct pan: 128 + 3,967 = 4,095 shared words, then 137
	// crowd words that the correct pan lacks, then 8,063 - 4,105 = 3,958 shared ones, then "~".
	// Left out are spread words 3,967 to 4,104, which is 138 words, as many as the 137 + 1 wrong
	// ones. Changing one of these numbers alone would turn the case into a plain count error.
	std::vector<std::string> t(crowd.begin(), crowd.begin() + 128);
	t.insert(t.end(), spread.begin(), spread.begin() + 3967);
	t.insert(t.end(), crowd.begin() + 128, crowd.end());
	t.insert(t.end(), spread.begin() + 4105, spread.end());
	t.push_back("~");
	// Both texts get the same second pan, so the verdict rests on pan 1.
	auto line = [](const std::vector<std::string> &w) {
		std::string s;
		for (const std::string &x : w)
			s += (s.empty() ? "" : " ") + x;
		return s + "\n4 4\n";
	};
	good = line(g);
	test = line(t);
}

TEST_F(frontendtest, pairthatfooledthefixedhashiswrong)
{
	std::string good, test;
	fixedhashtrap(good, test);
	// A fatal failure in a helper returns from the helper alone; without this line the test would
	// go on with two empty texts.
	ASSERT_FALSE(HasFatalFailure());
	// The model's verdict is the yardstick for the programs, and it is pinned down first, so that
	// a model that took the pair as right could not make the test pass.
	model::verdict v = model::judge(good, test);
	ASSERT_EQ(v.status, 1);
	ASSERT_EQ(v.explanation.size(), 1U);
	// Searching backwards from position 0 can match at the start only, so this tests for a prefix
	// without listing the 138 missing words. The equal counts show that the weights alone decide.
	EXPECT_EQ(v.explanation[0].rfind(
	              "pan 1: 8191 expected, 8191 found; missing: ", 0),
	          0U);
	result r = run({bin, put("correct.out", good), put("test.out", test)});
	EXPECT_EQ(r.out, v.line);
	EXPECT_EQ(r.status, 1);
	expectall(dir / "correct.out", dir / "test.out", v.jury);
}

TEST_F(frontendtest, unreadablefilesaretheirownanswers)
{
	const std::string ok = put("ok", "1\n2\n");
	// A directory stands for a file that exists but cannot be read as one.
	const std::string sub = dir / "sub";
	fs::create_directory(sub);

	expectall(ok, sub, badtest);
	expectall(sub, ok, badgood);
	// When neither file can be read, the correct answer's message wins over the test output's.
	expectall(sub, sub, badgood);
	expectall(dir / "none", ok, badgood);
}

// The Kattis program has no part here: it takes the output on standard input, so there is no name
// of a missing output to give it.
TEST_F(frontendtest, missingfilesbyname)
{
	const std::string ok = put("ok", "1\n2\n");
	const std::string none = dir / "none";

	expecttestlib(ok, none, outcome::testunreadable, badtest);
	expecttestlib(none, none, outcome::juryfault, badgood);
	if (linuxjudges) {
		expectcms(ok, none, outcome::testunreadable, badtest);
		expectcms(none, none, outcome::juryfault, badgood);
	}
}

/* A contestant's bytes, and how every judge is shown them. */
struct hostile {
	std::string word;
	std::string shown;
};

TEST_F(frontendtest, hostilewordsareshownsafely)
{
	const std::string big(5000, 'x');
	// No word here may hold whitespace, or it would be split and the answer would be about the
	// count; the control bytes therefore skip 9 to 13. Valid UTF-8 is escaped byte by byte like
	// any other high byte, and a backslash becomes \x5c, so that a contestant's own "\x41" cannot
	// pass for an escape.
	const std::vector<hostile> words = {
	    {"\x1b[2J\x1b[31m", "\\x1b[2J\\x1b[31m"},
	    {"\x01\x02\x07\x08\x0e\x1f", "\\x01\\x02\\x07\\x08\\x0e\\x1f"},
	    {"\x7f", "\\x7f"},
	    {"\x80\xa0\xbf\xc0\xff", "\\x80\\xa0\\xbf\\xc0\\xff"},
	    {"\xc3\xa9t\xc3\xa9", "\\xc3\\xa9t\\xc3\\xa9"},
	    {"\xed\xa0\x80\xf8", "\\xed\\xa0\\x80\\xf8"},
	    {"%s%n%x%%", "%s%n%x%%"},
	    {"\"'`<b>&amp;</b>", "\"'`<b>&amp;</b>"},
	    {"a\\b\\x41", "a\\x5cb\\x5cx41"},
	    {big, std::string(64, 'x') + "..."},
	    {std::string(64, 'y'), std::string(64, 'y')},
	    {std::string(65, 'z'), std::string(64, 'z') + "..."},
	    {std::string(40, '\x1b'),
	     [] {
		     std::string s;
		     // The limit of 64 counts the bytes of the word, not the characters shown: 40 escape
		     // bytes become 160 characters and are still not cut, while 65 plain letters are.
		     for (int i = 0; i < 40; i++)
			     s += "\\x1b";
		     return s;
	     }()},
	};
	const std::string correct = put("correct.out", "0\n2\n");

	for (const hostile &h : words) {
		std::string test = put("test.out", h.word + "\n2\n");
		// Each output has one word per pan and the right second pan, so the hostile word is the
		// one wrong weight and must be the one named.
		expectall(correct, test, content1(h.shown));
	}
}

/* Every message a judge is given: whole lines of printable ASCII, and
 * after the first, each line beginning with lead. */
bool
printable(const std::string &s, const std::string &lead = "")
{
	if (s.empty() || s.back() != '\n')
		return false;
	// The loop stops before the final line end, so any line end it meets has a line after it to
	// check for lead. An empty lead matches everywhere. With lead "ADMIN_MESSAGE: ", the text
	// "a\nb\n" fails at its first line end.
	for (size_t i = 0; i + 1 < s.size(); i++) {
		if (s[i] == '\n' && s.compare(i + 1, lead.size(), lead) != 0)
			return false;
		// Where char is signed, bytes from 0x80 up are negative and fail the first comparison;
		// where it is unsigned, they fail the second.
		if (s[i] != '\n' && (s[i] < 0x20 || s[i] > 0x7e))
			return false;
	}
	return true;
}

TEST_F(frontendtest, randombytesneverfailthejudge)
{
	// The seed is constant and the standard fixes this generator's sequence, so a round number in
	// a failure names the same bytes on the next run.
	std::mt19937 r(20261222);
	const std::string correct = put("correct.out", "1 2\n3\n");
	const fs::path feedback = dir / "fb";
	fs::create_directory(feedback);

	for (int round = 0; round < 60; round++) {
		std::string junk(static_cast<size_t>(r() % 400), '\0');
		// About one byte in three is made a blank, so that the junk breaks into many words. The
		// length runs from 0 to 399, so an empty output can occur as well.
		for (char &c : junk)
			c = static_cast<char>(r() % 3 ? r() % 256 : ' ');
		std::string test = put("test.out", junk);

		// The argument orders differ: the testlib program takes the output before the correct
		// answer, the CMS program after it, and the Kattis program gets the output as its standard
		// input.
		result t = exec(testlibbin, {input, test, correct});
		// Junk is a contestant's error at worst, so the status for a failed judge, 3, must not
		// appear.
		EXPECT_TRUE(t.status == 0 || t.status == 1) << round;
		EXPECT_TRUE(printable(t.err)) << round << ": " << t.err;
		if (!linuxjudges)
			continue;
		result k = exec(kattisbin, {input, correct, feedback}, test);
		EXPECT_TRUE(k.status == 42 || k.status == 43) << round;
		EXPECT_TRUE(printable(slurp(feedback / "judgemessage.txt")));
		result c = exec(cmsbin, {input, correct, test});
		EXPECT_EQ(c.status, 0) << round;
		EXPECT_TRUE(c.out == "1.0\n" || c.out == "0.0\n") << round;
		EXPECT_TRUE(printable(c.err, "ADMIN_MESSAGE: ")) << round;
	}
}

TEST_F(frontendtest, testlibargumentsasjudgesgivethem)
{
	const std::string a = put("a", "5 3 1\n4 4\n");
	const std::string t = put("t", "1 3 6\n4 4\n");
	const std::string wa = "wrong answer " + content1("6") + "\n";
	// Options with their values may stand before, between or after the file names, and an empty
	// group is allowed. An empty test set is not, as testlibwrongcallsfail checks.
	const std::vector<std::vector<std::string>> calls = {
	    {input, t, a},
	    {"--testset", "tests", input, t, a},
	    {input, "--group", "g1", t, a},
	    {input, t, a, "--testset", "x", "--group", "y"},
	    {"--group", "", input, t, a},
	    {input, t, a, "--group", ""},
	};

	for (const auto &args : calls) {
		result r = exec(testlibbin, args);
		EXPECT_EQ(r.status, 1);
		EXPECT_EQ(r.err, wa);
	}
}

TEST_F(frontendtest, testlibresultfile)
{
	const std::string a = put("a", "5 3 1\n4 4\n");
	const std::string t = put("t", "1 3 5\n4 4\n");
	// This word holds the four characters that the XML form must escape; the plain form gives them
	// back as they are.
	const std::string w = put("w", "1 3 <&\">\n4 4\n");
	const std::string res = dir / "result.txt";
	const std::string xml =
	    "<?xml version=\"1.0\" encoding=\"windows-1251\"?>";

	/* As testlib writes them: the bare message with no line end, or
	 * the XML line, and a note on standard error. */
	const std::string note = "\nSee file to check exit message\n";
	result r = exec(testlibbin, {input, t, a, res});
	EXPECT_EQ(r.status, 0);
	EXPECT_EQ(r.err, note);
	EXPECT_EQ(fromtext(slurp(res)), right);

	r = exec(testlibbin, {input, w, a, res});
	EXPECT_EQ(r.status, 1);
	EXPECT_EQ(r.err, note);
	EXPECT_EQ(fromtext(slurp(res)),
	          "<VERIFICATOR> EROARE: <&\"> "
	          "-- Greutate incorecta pe primul taler");

	r = exec(testlibbin, {input, w, a, res, "-appes"});
	EXPECT_EQ(r.status, 1);
	EXPECT_EQ(r.err, note);
	EXPECT_EQ(fromtext(slurp(res)),
	          xml + "<result outcome = \"wrong-answer\">&lt;"
	                "VERIFICATOR&gt; EROARE: &lt;&amp;&quot;&gt; "
	                "-- Greutate incorecta pe primul taler"
	                "</result>\n");

	// Every run writes to the same file, and each expected outcome differs from the one before it,
	// so a result left over from an earlier run would be noticed. A directory as the output is a
	// presentation error, as the answer a failure. The option is also taken in capitals.
	const std::vector<std::pair<std::vector<std::string>, std::string>>
	    outcomes = {
	        {{input, t, a, res, "-appes"}, "accepted"},
	        {{input, w, a, res, "-APPES"}, "wrong-answer"},
	        {{input, dir, a, res, "-appes"}, "presentation-error"},
	        {{input, t, dir, res, "-appes"}, "fail"},
	    };
	for (const auto &[args, outcome] : outcomes) {
		EXPECT_EQ(exec(testlibbin, args).err, note) << outcome;
		EXPECT_EQ(
		    fromtext(slurp(res))
		        .rfind(xml + "<result outcome = \"" + outcome + "\">",
		               0),
		    0U)
		    << fromtext(slurp(res));
	}

	// The directory "no" is never made, so the file cannot be created. The answer itself is right,
	// which leaves the failed write as the cause of status 3.
	r = exec(testlibbin, {input, t, a, dir / "no" / "result.txt"});
	EXPECT_EQ(r.status, 3);
	EXPECT_EQ(r.err, "FAIL cannot write the result file " +
	                     (dir / "no" / "result.txt").string() + "\n");
}

/* As testlib's own checkers do, --help first prints what the checker
 * takes, on standard error, and fails: with files after it too. */
TEST_F(frontendtest, testlibhelpfails)
{
	const std::string a = put("a", "5 3 1\n4 4\n");
	for (const std::vector<std::string> &args :
	     {std::vector<std::string>{"--help"},
	      std::vector<std::string>{"--help", a, a}}) {
		result r = exec(testlibbin, args);
		EXPECT_EQ(r.status, 3);
		EXPECT_EQ(r.out, "");
		EXPECT_EQ(r.err.rfind("pancheck-testlib " PANCHECK_VERSION, 0),
		          0U)
		    << r.err;
		EXPECT_NE(
		    r.err.find("<input-file> <output-file> <answer-file>"),
		    std::string::npos);
	}
}

TEST_F(frontendtest, testlibwrongcallsfail)
{
	const std::string a = put("a", "1\n2\n");
	// Too few files, an unknown fifth argument, one argument too many, and options whose value is
	// missing or, for --testset, empty: each must give the same usage line and no verdict.
	const std::vector<std::vector<std::string>> calls = {
	    {},
	    {input},
	    {input, a},
	    {input, a, a, a, "-xml"},
	    {input, a, a, a, "-appes", "more"},
	    {input, a, a, "--testset"},
	    {input, a, a, "--testset", ""},
	    {"--testset", "", input, a, a},
	    {input, a, a, "--group"},
	};

	for (const auto &args : calls) {
		result r = exec(testlibbin, args);
		EXPECT_EQ(r.status, 3);
		EXPECT_EQ(r.err,
		          "FAIL usage: " + shownname(testlibbin, testlibbin) +
		              " INPUT OUTPUT ANSWER [RESULT [-appes]]\n");
		EXPECT_EQ(r.out, "");
	}
}

/* Feeds data to the program's standard input through a pipe. */
result
throughpipe(const std::string &path, const std::vector<std::string> &args,
            const std::string &data, const fs::path &tmp)
{
	int p[2];
	if (pipe(p) != 0)
		throw std::runtime_error("no pipe");
	// A program may exit before it has read everything. The write must then fail with EPIPE
	// instead of killing the whole test process.
	std::signal(SIGPIPE, SIG_IGN);
	// The data may be larger than the pipe, and a write made here before the program starts would
	// then block for good. Closing the write end is what gives the program its end of file.
	std::thread writer([&] {
		(void)!write(p[1], data.data(), data.size());
		close(p[1]);
	});
	posix_spawn_file_actions_t fa;
	const std::string out = tmp / "stdout", err = tmp / "stderr";
	posix_spawn_file_actions_init(&fa);
	posix_spawn_file_actions_adddup2(&fa, p[0], 0);
	// If the program kept its inherited copy of the write end, its own input would never come to
	// an end.
	posix_spawn_file_actions_addclose(&fa, p[1]);
	posix_spawn_file_actions_addopen(&fa, 1, out.c_str(),
	                                 O_WRONLY | O_CREAT | O_TRUNC, 0600);
	posix_spawn_file_actions_addopen(&fa, 2, err.c_str(),
	                                 O_WRONLY | O_CREAT | O_TRUNC, 0600);
	std::vector<std::string> argv = {path};
	argv.insert(argv.end(), args.begin(), args.end());
	int status = -1;
	try {
		status = start(path, argv, &fa);
	} catch (...) {
		// The read end must be closed before the join: with no reader left, a writer blocked on a
		// full pipe wakes with an error. Without the join, leaving this scope would destroy a
		// running thread, which ends the process.
		close(p[0]);
		writer.join();
		throw;
	}
	// The same order as above: the program may have stopped reading early, and the writer can
	// finish only when the last read end is gone.
	close(p[0]);
	writer.join();
	posix_spawn_file_actions_destroy(&fa);
	return {slurp(out), slurp(err), status};
}

TEST_F(frontendtest, kattisreadsoutputfromfileorpipe)
{
	const std::string a = put("a", "5 3 1\n4 4\n");
	const fs::path fb = dir / "fb";
	fs::create_directory(fb);
	/* More than a pipe holds, so the writer is still writing. */
	std::string big = "1 3 5\n4 4\n" + std::string(300000, '9');

	// The feedback directory is given with and without its final slash. The second turn starts
	// with the wrong answer's message in place, so it also shows that a message replaces the old
	// one and is not added to it.
	for (const std::string &feedback : {fb.string(), fb.string() + "/"}) {
		result r = exec(kattisbin, {input, a, feedback}, put("t", big));
		EXPECT_EQ(r.status, 42);
		EXPECT_EQ(slurp(fb / "judgemessage.txt"), right + "\n");
		r = throughpipe(kattisbin, {input, a, feedback}, big, dir);
		EXPECT_EQ(r.status, 42);
		// Arguments after the feedback directory, even empty ones, do not change the verdict.
		r = throughpipe(kattisbin, {input, a, feedback, "", "flag"},
		                "1 3 6\n4 4\n", dir);
		EXPECT_EQ(r.status, 43);
		EXPECT_EQ(slurp(fb / "judgemessage.txt"),
		          content1("6") + "\npan 1: 3 expected, 3 found; "
		                          "missing: 5; extra: 6.\n");
		// The message file must be the single entry, with no temporary file left beside it.
		EXPECT_EQ(listdir(fb), "judgemessage.txt ");
	}
}

/* A right answer or a wrong one: the judge error says only why, and no
 * wrong answer's message goes where a judge shows it. */
TEST_F(frontendtest, kattisunwritablefeedbackisjudgeerror)
{
	const std::string a = put("a", "1\n2\n"), b = put("b", "1 7\n2\n");
	const std::string file = put("file", "");

	// A directory that does not exist, a plain file in its place, and that file with a slash after
	// it. The error must repeat the path just as it was given.
	for (const std::string &feedback :
	     {(dir / "missing").string(), file, file + "/"})
		for (const std::string &output : {a, b}) {
			result r =
			    exec(kattisbin, {input, a, feedback}, output);
			EXPECT_EQ(r.status, 1) << feedback;
			EXPECT_EQ(r.err, "cannot write judgemessage.txt in " +
			                     feedback + "\n");
			EXPECT_EQ(r.out, "");
		}
}

TEST_F(frontendtest, versionaloneprintsnameandversion)
{
	const std::vector<std::pair<std::string, std::string>> programs = {
	    {testlibbin, "pancheck-testlib"},
	    {kattisbin, "pancheck-kattis"},
	    {cmsbin, "pancheck-cms"},
	};

	for (const auto &[path, name] : programs) {
		if (!linuxjudges && name != "pancheck-testlib")
			continue;
		result r = exec(path, {"--version"});
		EXPECT_EQ(r.status, 0) << name;
		EXPECT_EQ(r.out, name + " " PANCHECK_VERSION "\n");
		EXPECT_EQ(r.err, "") << name;
	}
	/* The classic program takes exactly two arguments, whatever they are.
	 */
	result r = exec(bin, {"--version"});
	// For the classic program this is one argument where two are due, so it prints its usage on
	// standard output and fails.
	EXPECT_EQ(r.status, 1);
	EXPECT_EQ(r.out, "Mode d'emploi: " + shownname(bin, bin) +
	                     " <CORRECT.OUT> <TEST.OUT>\n");
}

/* --version with more arguments is no request for the version: it is
 * taken as the input that a judge passes and none reads, or, for the
 * classic program, as the correct answer's path. */
TEST_F(frontendtest, versionwithmoreargumentsisacall)
{
	const std::string a = put("a", "5 3 1\n4 4\n");
	const std::string t = put("t", "1 3 6\n4 4\n");
	const std::string fb = dir / "fb";
	fs::create_directory(fb);
	// Runs a call twice, the second time with --version as its first argument, and expects no
	// difference. The arguments are taken by value because the second run overwrites one.
	auto same = [&](const std::string &path, std::vector<std::string> args,
	                const std::string &in = "/dev/null") {
		result r = exec(path, args, in);
		args[0] = "--version";
		result v = exec(path, args, in);
		EXPECT_EQ(v.status, r.status) << path;
		EXPECT_EQ(v.out, r.out) << path;
		EXPECT_EQ(v.err, r.err) << path;
	};

	same(testlibbin, {input, t, a});
	if (linuxjudges) {
		same(kattisbin, {input, a, fb}, t);
		same(cmsbin, {input, a, t, "more"});
		// Three arguments starting with --version must still be judged: 6 in place of 5 scores
		// zero.
		EXPECT_EQ(exec(cmsbin, {"--version", a, t}).out, "0.0\n");
	}
	result r = exec(bin, {"--version", t});
	EXPECT_EQ(r.status, 1);
	EXPECT_EQ(r.out, badgood + "\n");
}

TEST_F(frontendtest, kattisandcmswrongcallsarejudgeerrors)
{
	const std::string a = put("a", "1\n2\n");
	// Zero, one and two arguments, where both programs need at least three.
	const std::vector<std::vector<std::string>> calls = {
	    {}, {input}, {input, a}};

	for (const auto &args : calls) {
		result k = exec(kattisbin, args, a);
		EXPECT_EQ(k.status, 1);
		EXPECT_EQ(k.err, "usage: " + kattisbin +
		                     " INPUT ANSWER FEEDBACK_DIR [FLAGS...] "
		                     "< OUTPUT\n");
		result c = exec(cmsbin, args);
		EXPECT_EQ(c.status, 1);
		EXPECT_EQ(c.err,
		          "usage: " + cmsbin + " INPUT CORRECT OUTPUT\n");
		EXPECT_EQ(c.out, "");
	}
}

TEST_F(frontendtest, cmsorderandextraarguments)
{
	const std::string a = put("a", "5 3 1\n4 4\n");
	const std::string t = put("t", "1 3 6\n4 4\n");

	const std::string admin =
	    "\nADMIN_MESSAGE: pan 1: 3 expected, 3 found; ";

	result r = exec(cmsbin, {input, a, t, "extra", ""});
	EXPECT_EQ(r.status, 0);
	EXPECT_EQ(r.out, "0.0\n");
	EXPECT_EQ(r.err, content1("6") + admin + "missing: 5; extra: 6.\n");
	// With the two files swapped, the missing and the extra weight change places, which proves
	// which argument is taken as the correct answer.
	r = exec(cmsbin, {input, t, a});
	EXPECT_EQ(r.err, content1("5") + admin + "missing: 6; extra: 5.\n");
}

TEST_F(frontendtest, testlibunwritablemessageisfail)
{
	const std::string a = put("a", "1\n2\n");
	const std::string err = dir / "stderr", out = dir / "stdout";

	// Writes to /dev/full fail with "no space left". The output is compared with itself, so the
	// verdict is right and status 3 can come from the lost message alone. The same holds for the
	// two calls below.
	EXPECT_EQ(spawnat(testlibbin, {testlibbin, input, a, a}, "/dev/null",
	                  out, "/dev/full"),
	          3);
	EXPECT_EQ(spawnat(testlibbin, {testlibbin, input, a, a, "/dev/full"},
	                  "/dev/null", out, err),
	          3);
	EXPECT_EQ(toclosedpipe(testlibbin, {testlibbin, input, a, a}, 2), 3);
}

/* A result that cannot be written on a full standard output is told
 * on standard error, alone: the verdict that could not be written is
 * not written there in its place. */
TEST_F(frontendtest, testlibfullresultonstandardoutput)
{
	const std::string a = put("a", "1\n2\n");
	const std::string t = put("t", "1\n3\n");
	const std::string err = dir / "stderr";

	for (const std::string &test : {a, t}) {
		for (const char *mode : {"", "-appes"}) {
			std::vector<std::string> argv = {
			    testlibbin, input, test, a, "/dev/stdout"};
			// The plain form is a call without the option, not one with an empty argument in its
			// place.
			if (*mode != '\0')
				argv.emplace_back(mode);
			EXPECT_EQ(spawnat(testlibbin, argv, "/dev/null",
			                  "/dev/full", err),
			          3);
			EXPECT_EQ(fromtext(slurp(err)),
			          "FAIL cannot write the result file "
			          "/dev/stdout\n");
		}
	}
}

/* CMS's score that cannot be written still leaves the message, and the
 * jury's lines, on standard error. */
TEST_F(frontendtest, cmsfullstandardoutputstillexplains)
{
	if (!linuxjudges)
		GTEST_SKIP() << "CMS runs on Linux only";
	const std::string a = put("a", "5 3 1\n4 4\n");
	const std::string t = put("t", "1 3 6\n4 4\n");
	const std::string err = dir / "stderr";

	// The score is lost, so the status is 1, yet standard error must hold the full explanation.
	EXPECT_EQ(spawnat(cmsbin, {cmsbin, input, a, t}, "/dev/null",
	                  "/dev/full", err),
	          1);
	EXPECT_EQ(slurp(err),
	          content1("6") +
	              "\nADMIN_MESSAGE: pan 1: 3 expected, 3 found; "
	              "missing: 5; extra: 6.\n");
}

TEST_F(frontendtest, cmsandkattisunwritableanswerisjudgeerror)
{
	const std::string a = put("a", "1\n2\n");
	const std::string err = dir / "stderr", out = dir / "stdout";

	EXPECT_EQ(spawnat(cmsbin, {cmsbin, input, a, a}, "/dev/null",
	                  "/dev/full", err),
	          1);
	EXPECT_EQ(spawnat(cmsbin, {cmsbin, input, a, a}, "/dev/null", out,
	                  "/dev/full"),
	          1);
	EXPECT_EQ(toclosedpipe(cmsbin, {cmsbin, input, a, a}, 1), 1);
	EXPECT_EQ(toclosedpipe(cmsbin, {cmsbin, input, a, a}, 2), 1);
	// Here /dev/full stands where a directory is due, so no message file can be made inside it.
	EXPECT_EQ(
	    spawnat(kattisbin, {kattisbin, input, a, "/dev/full"}, a, out, err),
	    1);
	// The correct answer is missing and standard error has no reader: failing to report the error
	// must not change its status.
	EXPECT_EQ(
	    toclosedpipe(kattisbin, {kattisbin, input, dir / "none", dir}, 2),
	    1);
}

} // namespace
