/* SPDX-License-Identifier: MIT */
#include <unistd.h>

#include "judge.h"
#include "message.h"

// Judges a test file against the correct one, prints the verdict line and ends with 0 only for a
// right answer.
enum { passed = 0, failed = 1 };

static outline out;

[[noreturn]] static void
usage(const char *name)
{
	add(out, "Mode d'emploi: ");
	add(out, name);
	add(out, " <CORRECT.OUT> <TEST.OUT>\n");
	emit(out, STDOUT_FILENO);
	finish(failed);
}

/* Writes the verdict line; false if it could not be written. */
static bool
say(const judgement &j)
{
	addverdict(out, j, false);
	add(out, "\n");
	return emit(out, STDOUT_FILENO);
}

[[noreturn]] static void
error(const judgement &j)
{
	// The result of the write is dropped, as the status is failed either way.
	say(j);
	finish(failed);
}

int
main(int argc, char *argv[])
{
	judgement j;

	ignoresignals();
	if (argc != 3)
		usage(progname(argc, argv));

	j = judge(argv[1], argv[2], systemseed());
	if (j.v != right)
		error(j);

	// A right answer whose verdict could not be written still ends as failed.
	finish(say(j) ? passed : failed);
}
