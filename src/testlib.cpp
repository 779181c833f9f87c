/* SPDX-License-Identifier: MIT */
/*
 * pancheck-testlib: the checker as a testlib-style judge runs it.
 *	pancheck-testlib [--testset T] [--group G] INPUT OUTPUT ANSWER
 *	    [RESULT [-appes]]
 */

#include <cstring>

#include <unistd.h>

#include "judge.h"
#include "message.h"

enum { tlok = 0, tlwrong = 1, tlformat = 2, tlfail = 3 };

static outline tlmsg, tlout;

struct tlanswer {
	int status;
	const char *tag;     /* before the message on standard error */
	const char *outcome; /* in the XML result */
};

static tlanswer
tlanswerfor(verdict v)
{
	switch (v) {
	case right:
		return {tlok, "ok ", "accepted"};
	case badtest:
		return {tlformat, "wrong output format ", "presentation-error"};
	case badgood:
	case badform:
		return {tlfail, "FAIL ", "fail"};
	default:
		return {tlwrong, "wrong answer ", "wrong-answer"};
	}
}

[[noreturn]] static void
tlusage(const char *name)
{
	add(tlout, "FAIL usage: ");
	add(tlout, name);
	add(tlout, " INPUT OUTPUT ANSWER [RESULT [-appes]]\n");
	emit(tlout, STDERR_FILENO);
	finish(tlfail);
}

/* What testlib's own checkers print for --help, and their status. */
[[noreturn]] static void
tlhelp()
{
	add(tlout, "pancheck-testlib " PANCHECK_VERSION
	           ", the two-pan balance checker for testlib's judges\n"
	           "Program must be run with the following arguments:\n"
	           "    <input-file> <output-file> <answer-file> "
	           "[<report-file> [<-appes>]]\n");
	emit(tlout, STDERR_FILENO);
	finish(tlfail);
}

/* Whether argument a is the flag; most arguments are paths, which the
 * first byte tells. */
static bool
isflag(const char *a, const char *flag)
{
	return a[0] == '-' && std::strcmp(a, flag) == 0;
}

/* The message as testlib's XML result; it is printable ASCII already. */
static void
tlxml(const char *outcome)
{
	add(tlout, "<?xml version=\"1.0\" encoding=\"windows-1251\"?>"
	           "<result outcome = \"");
	add(tlout, outcome);
	add(tlout, "\">");
	for (std::size_t i = 0; i < tlmsg.len; i++) {
		switch (tlmsg.text[i]) {
		case '&':
			add(tlout, "&amp;");
			break;
		case '<':
			add(tlout, "&lt;");
			break;
		case '>':
			add(tlout, "&gt;");
			break;
		case '"':
			add(tlout, "&quot;");
			break;
		default:
			addn(tlout, tlmsg.text + i, 1);
			break;
		}
	}
	add(tlout, "</result>\n");
}

/*
 * Writes the result file. A sandbox may forbid opening any file for
 * writing (DMOJ's does), so /dev/stdout is written as the descriptor it
 * names, without an open.
 */
static bool
toresult(const char *path)
{
	if (std::strcmp(path, "/dev/stdout") == 0)
		return emit(tlout, STDOUT_FILENO);
	return emitfile(tlout, path);
}

int
main(int argc, char *argv[])
{
	const char *arg[5];
	int narg = 0;
	const char *name = progname(argc, argv);
	judgement j;
	tlanswer a;
	bool appes, written;

	ignoresignals();
	if (askedversion(argc, argv))
		finish(showversion("pancheck-testlib") ? tlok : tlfail);
	if (argc > 1 && std::strcmp(argv[1], "--help") == 0)
		tlhelp();
	for (int i = 1; i < argc; i++) {
		bool testset = isflag(argv[i], "--testset");
		if (testset || isflag(argv[i], "--group")) {
			/* testlib refuses an empty testset, not an empty group.
			 */
			if (++i == argc || (testset && argv[i][0] == '\0'))
				tlusage(name);
			continue;
		}
		if (narg == 5)
			tlusage(name);
		arg[narg++] = argv[i];
	}
	appes = narg == 5 && (std::strcmp(arg[4], "-appes") == 0 ||
	                      std::strcmp(arg[4], "-APPES") == 0);
	if (narg < 3 || (narg == 5 && !appes) || (narg > 3 && *arg[3] == '\0'))
		tlusage(name);

	j = refuseflawed(judge(arg[2], arg[1], systemseed()));
	a = tlanswerfor(j.v);
	addverdict(tlmsg, j, true);

	if (narg == 3) {
		add(tlout, a.tag);
		addn(tlout, tlmsg.text, tlmsg.len);
		add(tlout, "\n");
		written = emit(tlout, STDERR_FILENO);
	} else {
		/* As testlib writes them: the bare message with no line
		 * end, and a note on standard error, whose loss loses no
		 * verdict. */
		if (appes)
			tlxml(a.outcome);
		else
			addn(tlout, tlmsg.text, tlmsg.len);
		written = toresult(arg[3]);
		if (written)
			add(tlout, "\nSee file to check exit message\n");
		else {
			add(tlout, "FAIL cannot write the result file ");
			add(tlout, arg[3]);
			add(tlout, "\n");
		}
		emit(tlout, STDERR_FILENO);
	}
	finish(written ? a.status : tlfail);
}
