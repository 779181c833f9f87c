/* SPDX-License-Identifier: MIT */
/*
 * pancheck-cms: the checker as CMS runs a task's checker.
 *	pancheck-cms INPUT CORRECT OUTPUT [MORE...]
 */

#include <unistd.h>

#include "judge.h"
#include "message.h"

enum { cmsdone = 0, cmsfault = 1 };

static outline cmsscore, cmsmsg;

[[noreturn]] static void
cmsusage(const char *name)
{
	add(cmsmsg, "usage: ");
	add(cmsmsg, name);
	add(cmsmsg, " INPUT CORRECT OUTPUT\n");
	emit(cmsmsg, STDERR_FILENO);
	finish(cmsfault);
}

int
main(int argc, char *argv[])
{
	judgement j;
	bool written;

	ignoresignals();
	if (askedversion(argc, argv))
		finish(showversion("pancheck-cms") ? cmsdone : cmsfault);
	if (argc < 4)
		cmsusage(progname(argc, argv));

	j = refuseflawed(judge(argv[2], argv[3], systemseed()));
	addverdict(cmsmsg, j, true);
	add(cmsmsg, "\n");
	/*
	 * No score for a fault of the jury's, nor for an output that CMS made
	 * sure exists before calling: CMS fails the evaluation and retries.
	 */
	if (j.v == badgood || j.v == badtest || j.v == badform) {
		emit(cmsmsg, STDERR_FILENO);
		finish(cmsfault);
	}
	/* CMS shows the first line to the contestant, these to admins. */
	addexplanation(cmsmsg, j, cmslead);
	add(cmsscore, j.v == right ? "1.0\n" : "0.0\n");
	written = emit(cmsscore, STDOUT_FILENO);
	written = emit(cmsmsg, STDERR_FILENO) && written;
	finish(written ? cmsdone : cmsfault);
}
