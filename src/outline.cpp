#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>

#include <unistd.h>

#include "pancheck.h"

void
addn(outline &o, const char *s, std::size_t n)
{
	n = std::min(n, sizeof o.text - o.len);
	std::memcpy(o.text + o.len, s, n);
	o.len += n;
}

void
add(outline &o, const char *s)
{
	addn(o, s, std::strlen(s));
}

/*
 * Writes the line in one call, so that lines from runs that share an
 * output stay whole; only a partial write is followed by another.
 */
bool
emit(outline &o, int fd)
{
	const char *p = o.text;
	std::size_t left = o.len;

	o.len = 0;
	/* A line fits in the unsigned count that Windows's write takes. */
	while (left > 0) {
		ssize_t n = write(fd, p, static_cast<unsigned>(left));
		if (n < 0 && errno == EINTR)
			continue;
		if (n <= 0)
			return false;
		p += n;
		left -= static_cast<std::size_t>(n);
	}
	return true;
}

/* A closed pipe then fails the write instead of killing the process. */
void
nopipesignal()
{
#ifdef SIGPIPE
	std::signal(SIGPIPE, SIG_IGN);
#endif
}
