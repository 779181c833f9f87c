/* SPDX-License-Identifier: MIT */
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>
#ifdef _WIN32
#include <io.h>
#endif

#include "message.h"
#include "textfile.h"

void
addn(outline &o, const char *s, std::size_t n)
{
	n = std::min(n, sizeof o.text - o.len);
	std::memcpy(o.text + o.len, s, n);
	o.len += n;
}

#ifdef _WIN32
/*
 * Windows's text mode writes a long line in pieces, so the line ends are
 * made CR LF here and the descriptor is put in binary mode.
 */
static const char *
towindows(const outline &o, int fd, std::size_t &len)
{
	static char text[2 * sizeof o.text];

	len = 0;
	for (std::size_t i = 0; i < o.len; i++) {
		if (o.text[i] == '\n')
			text[len++] = '\r';
		text[len++] = o.text[i];
	}
	_setmode(fd, _O_BINARY);
	return text;
}
#endif

/*
 * Writes the line in one call, so that lines from runs that share an
 * output stay whole; only a partial write is followed by another, and an
 * output that would block is waited for.
 */
bool
emit(outline &o, int fd)
{
	const char *p = o.text;
	std::size_t left = o.len;

#ifdef _WIN32
	p = towindows(o, fd, left);
#endif
	o.len = 0;
	/* A line fits in the unsigned count that Windows's write takes. */
	while (left > 0) {
		ssize_t n = write(fd, p, static_cast<unsigned>(left));
		if (n < 0 &&
		    (errno == EINTR || (errno == EAGAIN && waitfor(fd, true))))
			continue;
		if (n <= 0)
			return false;
		p += n;
		left -= static_cast<std::size_t>(n);
	}
	return true;
}

/* Writes the line as the whole of the file at path; false if it cannot. */
bool
emitfile(outline &o, const char *path)
{
	int flags = O_WRONLY | O_CREAT | O_TRUNC;
#ifdef O_BINARY
	flags |= O_BINARY;
#endif
	int fd = open(path, flags, 0644);
	bool ok = fd >= 0 && emit(o, fd);

	if (fd >= 0 && close(fd) != 0)
		ok = false;
	o.len = 0;
	return ok;
}

/* The name the program was started by; none for an empty argv. */
const char *
progname(int argc, char *argv[])
{
	return argc > 0 && argv[0] != nullptr ? argv[0] : "";
}

/* Whether the one argument asks for the program's version. */
bool
askedversion(int argc, char *argv[])
{
	return argc == 2 && std::strcmp(argv[1], "--version") == 0;
}

/* Writes the program's name and version; false if it cannot. */
bool
showversion(const char *name)
{
	static outline o;

	add(o, name);
	add(o, " " PANCHECK_VERSION "\n");
	return emit(o, STDOUT_FILENO);
}

/*
 * Ends the run with status. Every byte has left through write, so exit's
 * flush of streams and its handlers would find nothing to do: that path is
 * a sixth of what a run of the example adds to the process floor.
 */
void
finish(int status)
{
	_exit(status);
}

/* A closed pipe or a file size limit then fails the write instead of
 * killing the process. */
void
ignoresignals()
{
#ifdef SIGPIPE
	std::signal(SIGPIPE, SIG_IGN);
#endif
#ifdef SIGXFSZ
	std::signal(SIGXFSZ, SIG_IGN);
#endif
}
