/* SPDX-License-Identifier: MIT */
#include <cstring>

#include "judge.h"

#if defined(__linux__)
#include <sys/auxv.h>
#elif defined(_WIN32)
/* Declared by <stdlib.h> only when _CRT_RAND_S came before it, which a
 * single source cannot promise; the C runtime has it on every Windows. */
extern "C" int __cdecl rand_s(unsigned int *r);
#else
#include <random>
#endif

/*
 * The seed of this run: on Linux, the 16 random bytes the kernel hands
 * every process (AT_RANDOM), which cost no call to read; on Windows, the
 * C runtime's rand_s, which asks the system's generator.
 */
seed
systemseed()
{
	seed s = {0, 0};
#if defined(__linux__)
	/* The kernel hands the bytes' address as a number. */
	const void *bytes = reinterpret_cast<const void *>( // NOLINT
	    getauxval(AT_RANDOM));

	if (bytes != nullptr)
		std::memcpy(&s, bytes, sizeof s);
#elif defined(_WIN32)
	unsigned r[4] = {0, 0, 0, 0};

	for (unsigned &x : r)
		rand_s(&x);
	std::memcpy(&s, r, sizeof s);
#else
	std::random_device r;

	s.a = std::uint64_t{r()} << 32 | r();
	s.b = std::uint64_t{r()} << 32 | r();
#endif
	return s;
}
