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
	bool ended;   /* no more text: end of file, code 26 or a failed read */
	bool failed;  /* a read failed */
	bool stopped; /* a character of code 26 ends the text in buf */
	bool lonecr;  /* the last line read had a carriage return in it that
	                 stood before other text than a line feed */
	bool crlast;  /* the bytes taken so far end in a carriage return */
	int reads;    /* lines read so far */
	int lineends; /* line feeds taken so far */
	int endread;  /* the read a character of code 26 ended, or none */
	int endtaken; /* the characters it had taken */
	int endline;  /* and the line the character stood on */
	int pos;
	int len; /* of the text in buf */
	int got; /* of what the last read put in buf */
	char buf[1 << 15];
};

/* Whether c can be a weight's byte: neither a NUL nor one of the six
 * blanks, space and tab to carriage return. */
inline bool
wordbyte(char c)
{
	return c != '\0' && c != ' ' && (c < '\t' || c > '\r');
}

int openfile(const char *path);
void textopen(textfile &f, int fd);
bool textline(textfile &f, char *line, int &len);
int cutoffline(textfile &f);
void textclose(textfile &f);

/* The reads' helper that the writes use too. */
bool waitfor(int fd, bool output);

#endif
