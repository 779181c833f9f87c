/* SPDX-License-Identifier: MIT */
#ifndef CORE_H
#define CORE_H

#include <cstddef>
#include <cstdint>

/*
 * One read of a line takes at most linemax characters. A word and the
 * whitespace after it take at least two of them, so no read holds more
 * than maxwords words and every count fits in 16 bits.
 */
constexpr int linemax = 32766;
constexpr int maxwords = (linemax + 1) / 2;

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
	char buf[1 << 16];
};

int openfile(const char *path);
void textopen(textfile &f, int fd);
bool textline(textfile &f, char *line);
void textclose(textfile &f);
bool waitfor(int fd, bool output);

/*
 * The weights on one pan: the line as read, each word ended by a NUL in
 * place, and where each word begins, in line order until sorted.
 */
struct pan {
	char text[linemax + 1];
	const char *word[maxwords];
	bool cut; /* the read stopped inside a line that goes on */
};

extern pan good1, good2, test1, test2;
extern std::int16_t ng1, ng2, nt1, nt2;

std::int16_t parseline(textfile &f, pan &s);

/* Byte order, as strcmp gives it, but inline: the sort and the checks
 * call it often. */
inline int
mycmp(const char *a, const char *b)
{
	const auto *p = reinterpret_cast<const unsigned char *>(a);
	const auto *q = reinterpret_cast<const unsigned char *>(b);

	while (*p != '\0' && *p == *q) {
		p++;
		q++;
	}
	return *p - *q;
}

void sortpan(pan &s, int n);
void sortpans();

/* How a run is judged: the first check that fails, or right. */
enum verdict {
	right,
	badgood, /* the correct answer cannot be read */
	badtest, /* the test output cannot be read */
	count1,
	count2,
	content1,
	content2,
	badform, /* the correct answer is in a shape the rules cannot judge */
};

/* What in the correct answer's shape would misjudge right outputs. */
enum flaw {
	sound,
	bom,   /* its text starts with a UTF-8 byte order mark */
	long1, /* a read cut line 1 */
	long2, /* a read cut line 2 */
};

struct judgement {
	verdict v;
	const char *word; /* content1: the test output's word that differs */
	flaw f;           /* the correct answer's, once it has been read */
};

/* Judges the test output (nullptr: standard input) against the correct
 * answer at the path good. */
judgement judge(const char *good, const char *test);
judgement refuseflawed(judgement j);

/*
 * One line of output, built whole so that it leaves in one write. It holds
 * the longest verdict line and the longest argument Linux passes; anything
 * past that is cut.
 */
struct outline {
	std::size_t len;
	char text[1 << 18];
};

void add(outline &o, const char *s);
void addn(outline &o, const char *s, std::size_t n);
bool emit(outline &o, int fd);
bool emitfile(outline &o, const char *path);
const char *progname(int argc, char *argv[]);
bool askedversion(int argc, char *argv[]);
bool showversion(const char *name);
void ignoresignals();

void addsafe(outline &o, const char *s, std::size_t n);
void addverdict(outline &o, const judgement &j, bool safe);
void addexplanation(outline &o, const judgement &j, const char *lead);

#endif
