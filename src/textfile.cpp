/* SPDX-License-Identifier: MIT */
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>
#ifndef _WIN32
#include <poll.h>
#endif

#include "textfile.h"

/* The file ends its text at this character, as a text-mode read does. */
constexpr char textend = 26;

/* Opens an answer file for reading, byte for byte on every platform. */
int
openfile(const char *path)
{
	int flags = O_RDONLY;
#ifdef O_BINARY
	flags |= O_BINARY;
#endif
	return open(path, flags);
}

void
textopen(textfile &f, int fd)
{
	f.fd = fd;
	f.ended = false;
	f.failed = false;
	f.stopped = false;
	f.lonecr = false;
	f.crlast = false;
	f.reads = 0;
	f.lineends = 0;
	f.endread = 0;
	f.endtaken = 0;
	f.endline = 0;
	f.pos = 0;
	f.len = 0;
	f.got = 0;
}

/*
 * Waits until fd can be read, or written if output is set, as a blocking
 * descriptor would; false if it cannot be waited for.
 */
bool
waitfor(int fd, bool output)
{
#ifdef _WIN32
	(void)fd;
	(void)output;
	return false;
#else
	struct pollfd p = {fd, static_cast<short>(output ? POLLOUT : POLLIN),
	                   0};
	int n;

	do
		n = poll(&p, 1, -1);
	while (n < 0 && errno == EINTR);
	return n > 0;
#endif
}

/* Refills the buffer; a read that is interrupted or would block is not
 * the end of the file. Returns what was read, or less than one. */
static ssize_t
readmore(textfile &f)
{
	ssize_t n;

	while ((n = read(f.fd, f.buf, sizeof f.buf)) < 0) {
		if (errno == EINTR)
			continue;
		if (errno != EAGAIN || !waitfor(f.fd, false))
			break;
	}
	f.pos = 0;
	f.len = n > 0 ? static_cast<int>(n) : 0;
	return n;
}

/*
 * Refills the buffer with text: a character of code 26 ends it, so that
 * its place is found once a buffer rather than once a line, and the text
 * is known to end once the reads reach it.
 */
static bool
fill(textfile &f)
{
	if (f.ended)
		return false;
	if (f.stopped) {
		f.ended = true;
		return false;
	}
	ssize_t n = readmore(f);
	if (n < 0)
		f.failed = true;
	if (n <= 0) {
		f.ended = true;
		return false;
	}
	f.got = f.len;
	const void *end = std::memchr(f.buf, textend, static_cast<size_t>(n));
	if (end != nullptr) {
		f.len =
		    static_cast<int>(static_cast<const char *>(end) - f.buf);
		f.stopped = true;
	}
	return f.len > 0 || fill(f);
}

/*
 * Skips a run of carriage returns. A file may be nothing else, so whole
 * machine words of them are passed over at a time.
 */
static const char *
skipcr(const char *p, const char *end)
{
	constexpr std::uint64_t crs = 0x0d0d0d0d0d0d0d0dULL;
	std::uint64_t w;

	while (end - p >= 8) {
		std::memcpy(&w, p, sizeof w);
		if (w != crs)
			break;
		p += 8;
	}
	while (p < end && *p == '\r')
		p++;
	return p;
}

/* Copies n bytes. A long copy is done sixteen bytes a step, where the
 * library would take a string instruction, which steps a byte at a time:
 * with memcpy, a read of long words (longequal) costs a sixth more. */
static void
copybytes(void *to, const void *from, std::size_t n)
{
	auto *t = static_cast<char *>(to);
	const auto *f = static_cast<const char *>(from);
	std::size_t i = 0;

	if (n > 1024)
		for (; i + 16 <= n; i += 16)
			std::memcpy(t + i, f + i, 16);
	std::memcpy(t + i, f + i, n - i);
}

/*
 * Copies n bytes of f's text, dropping carriage returns; returns the count
 * copied. A run of them before other text than a line feed is marked, as
 * what it stood between runs together once it is dropped; one at the end
 * of the bytes is told by the bytes that follow.
 */
static int
dropcr(textfile &f, char *to, const char *from, size_t n)
{
	const char *end = from + n;
	const char *cr;
	char *start = to;

	if (f.crlast && n > 0) {
		f.crlast = false;
		f.lonecr = f.lonecr || (*from != '\r' && *from != '\n');
	}
	while ((cr = static_cast<const char *>(std::memchr(
	            from, '\r', static_cast<size_t>(end - from)))) != nullptr) {
		copybytes(to, from, static_cast<size_t>(cr - from));
		to += cr - from;
		from = skipcr(cr, end);
		if (from == end)
			f.crlast = true;
		else if (*from != '\n')
			f.lonecr = true;
	}
	copybytes(to, from, static_cast<size_t>(end - from));
	to += end - from;
	return static_cast<int>(to - start);
}

/* Whether any text is left: carriage returns alone are none. */
static bool
moretext(textfile &f)
{
	while (f.pos < f.len || fill(f)) {
		f.pos = static_cast<int>(skipcr(f.buf + f.pos, f.buf + f.len) -
		                         f.buf);
		if (f.pos < f.len)
			return true;
	}
	return false;
}

/*
 * Reads the next line of f into line: the read stops after a line feed,
 * after linemax characters or where the text ends, a NUL is put after the
 * len characters taken, and true is returned if it stopped inside a line
 * that goes on.
 */
bool
textline(textfile &f, char *line, int &len)
{
	bool whole = false;

	len = 0;
	f.lonecr = false;
	f.reads++;
	while (!whole && len < linemax && (f.pos < f.len || fill(f))) {
		const char *p = f.buf + f.pos;
		auto n =
		    static_cast<size_t>(std::min(f.len - f.pos, linemax - len));
		const void *nl = std::memchr(p, '\n', n);
		if (nl != nullptr) {
			n = static_cast<size_t>(static_cast<const char *>(nl) -
			                        p) +
			    1;
			f.lineends++;
		}
		f.pos += static_cast<int>(n);
		len += dropcr(f, line + len, p, n);
		whole = nl != nullptr;
	}
	line[len] = '\0';
	if (!whole && len < linemax && f.stopped && f.endread == 0) {
		f.endread = f.reads;
		f.endtaken = len;
		f.endline = f.lineends + 1;
	}
	return !whole && len == linemax && moretext(f);
}

/*
 * The line of a character of code 26 that ended the text before a weight,
 * or none (0): a weight after it on the rest of its read or, from read 1,
 * on read 2, as far as the two reads would have gone, counted as they
 * count, carriage returns dropped, whatever stands between: blanks, NULs
 * or more of code 26.
 */
int
cutoffline(textfile &f)
{
	if (f.endread == 0)
		return 0;
	/* Past the character that ended the text. */
	f.pos = f.len + 1;
	f.len = f.got;
	for (int read = f.endread, left = linemax - f.endtaken;;) {
		if (f.pos == f.len && readmore(f) <= 0)
			return 0;
		char c = f.buf[f.pos++];
		if (c == '\r')
			continue;
		if (wordbyte(c) && c != textend)
			return f.endline;
		if (--left == 0 || c == '\n') {
			if (++read > 2)
				return 0;
			left = linemax;
		}
	}
}

void
textclose(textfile &f)
{
	close(f.fd);
}
