/* SPDX-License-Identifier: MIT */
/* Prints the seed the programs draw for a run, as two hexadecimal numbers. */
#include <cstdio>

#include "judge.h"

int
main()
{
	seed s = systemseed();

	std::printf("%016llx %016llx\n", static_cast<unsigned long long>(s.a),
	            static_cast<unsigned long long>(s.b));
	return 0;
}
