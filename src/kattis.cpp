/* SPDX-License-Identifier: MIT */
/*
 * pancheck-kattis: the checker as an output validator for Kattis's
 * problemtools and DOMjudge.
 *	pancheck-kattis INPUT ANSWER FEEDBACK_DIR [FLAGS...] < OUTPUT
 */

#include <unistd.h>

#include "judge.h"
#include "message.h"

enum { kaccepted = 42, krejected = 43, kfault = 1, kshown = 0 };

static outline kmsg, kpath, kerr;

/* The output under test comes on standard input, which the judge opens:
 * an output that cannot be read is the judge's fault too. */
static int
kstatus(verdict v)
{
	switch (v) {
	case right:
		return kaccepted;
	case badgood:
	case badtest:
	case badform:
		return kfault;
	default:
		return krejected;
	}
}

[[noreturn]] static void
kusage(const char *name)
{
	add(kerr, "usage: ");
	add(kerr, name);
	add(kerr, " INPUT ANSWER FEEDBACK_DIR [FLAGS...] < OUTPUT\n");
	emit(kerr, STDERR_FILENO);
	finish(kfault);
}

/* Writes the message as judgemessage.txt; false if it cannot be. */
static bool
kfeedback(const char *dir)
{
	add(kpath, dir);
	add(kpath, "/judgemessage.txt");
	if (kpath.len == sizeof kpath.text)
		return false;
	kpath.text[kpath.len] = '\0';
	return emitfile(kmsg, kpath.text);
}

int
main(int argc, char *argv[])
{
	judgement j;
	int status;

	ignoresignals();
	if (askedversion(argc, argv))
		finish(showversion("pancheck-kattis") ? kshown : kfault);
	if (argc < 4 || argv[3][0] == '\0')
		kusage(progname(argc, argv));

	j = refuseflawed(judge(argv[2], nullptr, systemseed()));
	status = kstatus(j.v);
	addverdict(kmsg, j, true);
	add(kmsg, "\n");
	addexplanation(kmsg, j, "");
	/* The judge adds standard error to the jury's message, so a fault
	 * goes there only if judgemessage.txt cannot be written. */
	if (status == kfault)
		addn(kerr, kmsg.text, kmsg.len);
	if (!kfeedback(argv[3])) {
		status = kfault;
		add(kerr, "cannot write judgemessage.txt in ");
		add(kerr, argv[3]);
		add(kerr, "\n");
		emit(kerr, STDERR_FILENO);
	}
	finish(status);
}
