/*
 * pancheck-kattis: the checker as an output validator for Kattis's
 * problemtools and DOMjudge.
 *	pancheck-kattis INPUT ANSWER FEEDBACK_DIR [FLAGS...] < OUTPUT
 */

#include <cstdlib>

#include <unistd.h>

#include "pancheck.h"

enum { kaccepted = 42, krejected = 43, kfault = 1 };

static outline kmsg, kpath, kerr;

static int
kstatus(verdict v)
{
	switch (v) {
	case right:
		return kaccepted;
	case badgood:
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
	std::exit(kfault);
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

	nopipesignal();
	if (argc < 4)
		kusage(progname(argc, argv));

	j = judge(openfile(argv[2]), STDIN_FILENO);
	status = kstatus(j.v);
	addverdict(kmsg, j, true);
	add(kmsg, "\n");
	/* The judge keeps a failed run's standard error for its log. */
	if (status == kfault)
		addn(kerr, kmsg.text, kmsg.len);
	if (!kfeedback(argv[3])) {
		status = kfault;
		kerr.len = 0;
		add(kerr, "cannot write judgemessage.txt in ");
		add(kerr, argv[3]);
		add(kerr, "\n");
	}
	if (status == kfault)
		emit(kerr, STDERR_FILENO);
	return status;
}
