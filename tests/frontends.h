/* SPDX-License-Identifier: MIT */
#ifndef FRONTENDS_H
#define FRONTENDS_H

/* What each judge's front end must answer for a verdict. */

#include <string>
#include <vector>

#include "checker.h"
#include "model.h"

/* The four ends a judging comes to. */
enum class outcome { accepted, wrong, testunreadable, juryfault };

inline outcome
outcomeof(const std::string &line)
{
	if (line == right)
		return outcome::accepted;
	if (line == badtest)
		return outcome::testunreadable;
	if (line == badgood || line.rfind("correct answer: ", 0) == 0)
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
	 * the form safe for a judge, and against the lines that only the
	 * jury is shown.
	 */
	void expectall(const std::string &correct, const std::string &test,
	               const std::string &message,
	               const std::vector<std::string> &why)
	{
		SCOPED_TRACE(message);
		outcome o = outcomeof(message);
		const std::vector<std::string> none;
		const auto &told = o == outcome::wrong ? why : none;
		expecttestlib(correct, test, o, message);
		if (linuxjudges) {
			expectkattis(correct, test, o, message, told);
			expectcms(correct, test, o, message, told);
		}
	}

	/* The same, with the jury's lines as the model explains the files. */
	void expectall(const std::string &correct, const std::string &test,
	               const std::string &message)
	{
		expectall(
		    correct, test, message,
		    model::judge(slurp(correct), slurp(test)).explanation);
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
	                  outcome o, const std::string &message,
	                  const std::vector<std::string> &why = {})
	{
		static const int status[] = {42, 43, 1, 1};
		const fs::path feedback = dir / "feedback";
		fs::remove_all(feedback);
		fs::create_directory(feedback);
		result r =
		    exec(kattisbin, {input, correct, feedback.string() + "/"},
		         fs::exists(test) ? test : "/dev/null");
		auto i = static_cast<size_t>(o);
		EXPECT_EQ(r.status, status[i]) << "kattis";
		EXPECT_EQ(slurp(feedback / "judgemessage.txt"),
		          lines("", message, why))
		    << "kattis";
		EXPECT_EQ(listdir(feedback), "judgemessage.txt ") << "kattis";
		EXPECT_EQ(r.out, "") << "kattis";
		EXPECT_EQ(r.err, "") << "kattis";
	}

	/* A test output that cannot be read is the judge's fault in CMS,
	 * which makes sure it exists before calling the checker. */
	void expectcms(const std::string &correct, const std::string &test,
	               outcome o, const std::string &message,
	               const std::vector<std::string> &why = {})
	{
		static const char *const score[] = {"1.0\n", "0.0\n", "", ""};
		static const int status[] = {0, 0, 1, 1};
		result r = exec(cmsbin, {input, correct, test});
		auto i = static_cast<size_t>(o);
		EXPECT_EQ(r.status, status[i]) << "cms";
		EXPECT_EQ(r.out, score[i]) << "cms";
		EXPECT_EQ(r.err, lines("ADMIN_MESSAGE: ", message, why))
		    << "cms";
	}

	/* The message and then each of the jury's lines after lead. */
	static std::string lines(const std::string &lead,
	                         const std::string &message,
	                         const std::vector<std::string> &why)
	{
		std::string s = message + "\n";
		for (const std::string &w : why)
			s += lead + w + "\n";
		return s;
	}
};

#endif
