#ifndef FRONTENDS_H
#define FRONTENDS_H

/* What each judge's front end must answer for a verdict. */

#include <string>

#include "checker.h"

/* The four ends a judging comes to. */
enum class outcome { accepted, wrong, testunreadable, juryfault };

inline outcome
outcomeof(const std::string &line)
{
	if (line == right)
		return outcome::accepted;
	if (line == badtest)
		return outcome::testunreadable;
	if (line == badgood)
		return outcome::juryfault;
	return outcome::wrong;
}

inline std::string
listdir(const fs::path &d)
{
	std::string names;
	for (const auto &e : fs::directory_iterator(d))
		names += e.path().filename().string() + " ";
	return names;
}

class frontendtest : public checkertest
{
      protected:
	/* Never read: a path that does not exist shows it. */
	const std::string input = "/nonexistent/input.txt";

	/*
	 * Runs every front end on the two files as its judge does and
	 * checks its answer against the verdict line message, already in
	 * the form safe for a judge.
	 */
	void expectall(const std::string &correct, const std::string &test,
	               const std::string &message)
	{
		SCOPED_TRACE(message);
		outcome o = outcomeof(message);
		expecttestlib(correct, test, o, message);
		if (linuxjudges) {
			expectkattis(correct, test, o, message);
			expectcms(correct, test, o, message);
		}
	}

	void expecttestlib(const std::string &correct, const std::string &test,
	                   outcome o, const std::string &message)
	{
		static const char *const tag[] = {
		    "ok ", "wrong answer ", "wrong output format ", "FAIL "};
		static const int status[] = {0, 1, 2, 3};
		result r = exec(testlibbin, {input, test, correct});
		auto i = static_cast<size_t>(o);
		EXPECT_EQ(r.status, status[i]) << "testlib";
		EXPECT_EQ(r.err, tag[i] + message + "\n") << "testlib";
		EXPECT_EQ(r.out, "") << "testlib";
	}

	void expectkattis(const std::string &correct, const std::string &test,
	                  outcome o, const std::string &message)
	{
		static const int status[] = {42, 43, 43, 1};
		const fs::path feedback = dir / "feedback";
		fs::remove_all(feedback);
		fs::create_directory(feedback);
		result r =
		    exec(kattisbin, {input, correct, feedback.string() + "/"},
		         fs::exists(test) ? test : "/dev/null");
		auto i = static_cast<size_t>(o);
		EXPECT_EQ(r.status, status[i]) << "kattis";
		EXPECT_EQ(slurp(feedback / "judgemessage.txt"), message + "\n")
		    << "kattis";
		EXPECT_EQ(listdir(feedback), "judgemessage.txt ") << "kattis";
		EXPECT_EQ(r.out, "") << "kattis";
		EXPECT_EQ(r.err, o == outcome::juryfault ? message + "\n" : "")
		    << "kattis";
	}

	void expectcms(const std::string &correct, const std::string &test,
	               outcome o, const std::string &message)
	{
		static const char *const score[] = {"1.0\n", "0.0\n", "0.0\n",
		                                    ""};
		result r = exec(cmsbin, {input, correct, test});
		auto i = static_cast<size_t>(o);
		EXPECT_EQ(r.status, o == outcome::juryfault ? 1 : 0) << "cms";
		EXPECT_EQ(r.out, score[i]) << "cms";
		EXPECT_EQ(r.err, message + "\n") << "cms";
	}
};

#endif
