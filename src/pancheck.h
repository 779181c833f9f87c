#ifndef PANCHECK_H
#define PANCHECK_H

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

/*
 * One read of a line takes at most linemax characters. A word and the
 * whitespace after it take at least two of them, so no read holds more
 * than linemax / 2 words and every count fits in 16 bits.
 */
constexpr int linemax = 32766;

/* The weights on one pan, as words in the order the line gives them. */
using pan = std::vector<std::string>;

extern pan good1, good2, test1, test2;
extern std::int16_t ng1, ng2, nt1, nt2;

std::int16_t parseline(std::FILE *f, pan &s);

#endif
