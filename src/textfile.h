/* SPDX-License-Identifier: MIT */
#ifndef TEXTFILE_H
#define TEXTFILE_H

#include <cstddef>

/* One read of a line takes at most linemax characters. */
constexpr int linemax = 32766;

/*
 * An answer file read as text, through a buffer of our own: carriage
 * returns are dropped, and a character of code 26 ends the text for good.
 */
struct textfile {
	int fd;
	bool ended;  /* no more text: end of file, code 26 or a failed read */
	bool failed; /* a read failed */
	int pos;
	int len;
	char buf[1 << 15];
};

int openfile(const char *path);
void textopen(textfile &f, int fd);
bool textline(textfile &f, char *line);
void textclose(textfile &f);

/* The reads' helpers that the writes and the sort use too. */
bool waitfor(int fd, bool output);
void copybytes(void *to, const void *from, std::size_t n);

#endif
