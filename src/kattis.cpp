/*
 * pancheck-kattis: the checker as an output validator for Kattis's
 * problemtools and DOMjudge.
 *	pancheck-kattis INPUT ANSWER FEEDBACK_DIR [FLAGS...] < OUTPUT
 */

#include <cstdlib>

#include <fcntl.h>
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
	static const char file[] = "/judgemessage.txt";
	int fd;
	bool ok;

	add(kpath, dir);
	add(kpath, file);
	if (kpath.len == sizeof kpath.text)
		return false;
	kpath.text[kpath.len] = '\0';
	fd = open(kpath.text, O_WRONLY | O_CREAT | O_TRUNC, 0644);
	ok = fd >= 0 && emit(kmsg, fd);
	if (fd >= 0 && close(fd) != 0)
		ok = false;
	return ok;
}

int
main(int argc, char *argv[])
{
	judgement j;
	int status;

	nopipesignal();
	if (argc < 4)
		kusage(argc > 0 && argv[0] != nullptr ? argv[0] : "");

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
