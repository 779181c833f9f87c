/* SPDX-License-Identifier: MIT */
#ifndef MESSAGE_H
#define MESSAGE_H

#include <cstddef>
#include <cstring>

#include "judge.h"

/*
 * One line of output, built whole so that it leaves in one write. It holds
 * the longest verdict line and the longest argument Linux passes; anything
 * past that is cut.
 */
struct outline {
	std::size_t len;
	char text[1 << 18];
};

void addn(outline &o, const char *s, std::size_t n);

/* In line, so that a literal's length is known where it is added. */
inline void
add(outline &o, const char *s)
{
	addn(o, s, std::strlen(s));
}

bool emit(outline &o, int fd);
bool emitfile(outline &o, const char *path);
const char *progname(int argc, char *argv[]);
bool askedversion(int argc, char *argv[]);
bool showversion(const char *name);
void ignoresignals();
[[noreturn]] void finish(int status);

/* Whether addsafe shows byte c as it is: printable ASCII but the
 * backslash; any other is shown as \xHH. */
inline bool
plainbyte(unsigned char c)
{
	return c > 0x20 && c < 0x7f && c != '\\';
}

/* What CMS leads the jury's lines with. */
inline constexpr char cmslead[] = "ADMIN_MESSAGE: ";

void addsafe(outline &o, const char *s, std::size_t n);
void addverdict(outline &o, const judgement &j, bool safe);
void addexplanation(outline &o, const judgement &j, const char *lead);

#endif
