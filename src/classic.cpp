/* SPDX-License-Identifier: MIT */
#include <cstdlib>

#include <unistd.h>

#include "judge.h"
#include "message.h"

// Status 0 means a right answer whose verdict was written; wrong usage, any other verdict and a
// failed write all give 1.
enum { passed = 0, failed = 1 };

// A run fills this once, in either usage or say, so their texts never mix.
static outline out;

[[noreturn]] static void
usage(const char *name)
{
	add(out, "Mode d'emploi: ");
	add(out, name);
	add(out, " <CORRECT.OUT> <TEST.OUT>\n");
	emit(out, STDOUT_FILENO);
	std::exit(failed);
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
	// The result can be ignored, as the status is failed either way.
	say(j);
	std::exit(failed);
}

int
main(int argc, char *argv[])
{
	judgement j;

	ignoresignals();
	if (argc != 3)
		usage(progname(argc, argv));

	j = judge(argv[1], argv[2]);
	if (j.v != right)
		error(j);

	return say(j) ? passed : failed;
}
