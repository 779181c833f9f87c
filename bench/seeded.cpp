/* SPDX-License-Identifier: MIT */
/*
 * pancheck_seeded A B CORRECT TEST
 *
 * The classic checker with the seed (A, B) given rather than drawn, for
 * the benchmark to show what knowing a run's seed in advance would buy.
 */

#include <cstdlib>

#include <unistd.h>

#include "judge.h"
#include "message.h"

int
main(int argc, char *argv[])
{
	static outline out;

	if (argc != 5)
		return 2;
	seed s = {std::strtoull(argv[1], nullptr, 0),
	          std::strtoull(argv[2], nullptr, 0)};
	judgement j = judge(argv[3], argv[4], s);
	addverdict(out, j, false);
	add(out, "\n");
	emit(out, STDOUT_FILENO);
	return j.v == right ? 0 : 1;
}
