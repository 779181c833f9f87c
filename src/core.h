/* SPDX-License-Identifier: MIT */
#ifndef CORE_H
#define CORE_H

#include <cstddef>
#include <cstdint>
#include <cstring>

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
	char buf[1 << 15];
};

int openfile(const char *path);
void textopen(textfile &f, int fd);
bool textline(textfile &f, char *line);
void textclose(textfile &f);
bool waitfor(int fd, bool output);
void copybytes(void *to, const void *from, std::size_t n);

/*
 * The weights on one pan: the line as read, its blanks made NULs so that
 * each word ends in place, and where each word begins, in line order until
 * sorted. The text has room for sixteen bytes read or written at its end,
 * and the list for the four starts that one step of the scan may write.
 */
struct pan {
	char text[linemax + 1 + 16];
	std::uint16_t word[maxwords + 4];
	bool cut;    /* the read stopped inside a line that goes on */
	bool sorted; /* its words are in byte order */
};

extern pan good1, good2, test1, test2;
extern std::int16_t ng1, ng2, nt1, nt2;

std::int16_t parseline(textfile &f, pan &s);
int scanline8(pan &s, int len);
#ifdef __SSE2__
int scanline16(pan &s, int len);
#endif

/* Takes the words of the first len bytes of s.text, as wide a step at a
 * time as the machine has. */
inline int
scanline(pan &s, int len)
{
#ifdef __SSE2__
	return scanline16(s, len);
#else
	return scanline8(s, len);
#endif
}

inline const char *
wordat(const pan &s, int i)
{
	return s.text + s.word[i];
}

/* Eight bytes as one number, the first byte lowest, on every machine. */
inline std::uint64_t
load8(const char *p)
{
	const auto *b = reinterpret_cast<const unsigned char *>(p);
	return std::uint64_t{b[0]} | std::uint64_t{b[1]} << 8 |
	       std::uint64_t{b[2]} << 16 | std::uint64_t{b[3]} << 24 |
	       std::uint64_t{b[4]} << 32 | std::uint64_t{b[5]} << 40 |
	       std::uint64_t{b[6]} << 48 | std::uint64_t{b[7]} << 56;
}

constexpr std::uint64_t ones = 0x0101010101010101ULL;
constexpr std::uint64_t high = 0x8080808080808080ULL;
constexpr std::uint64_t low7 = 0x7f7f7f7f7f7f7f7fULL;

/* The high bit of each byte of v that is not zero; no sum carries out of
 * its byte. */
inline std::uint64_t
nonzero(std::uint64_t v)
{
	return (((v & low7) + low7) | v) & high;
}

/*
 * A mark, the high bit, on each NUL byte of v, the first byte lowest. The
 * lowest mark is exact; above it a byte may be marked falsely, but only
 * where its high bit is clear.
 */
inline std::uint64_t
nulmarks(std::uint64_t v)
{
	return (v - ones) & ~v & high;
}

/*
 * Byte order, as strcmp gives it. The first eight bytes are compared as
 * one number, which decides for most words; longer ones go on in strcmp.
 * A word is followed by more of its pan's text, so eight bytes can be read.
 */
inline int
mycmp(const char *a, const char *b)
{
	std::uint64_t x = load8(a), y = load8(b);
	std::uint64_t stop = nonzero(x ^ y) | nulmarks(x);

	if (stop == 0)
		return std::strcmp(a + 8, b + 8);
	int at = __builtin_ctzll(stop) / 8;
	return static_cast<unsigned char>(a[at]) -
	       static_cast<unsigned char>(b[at]);
}

/* The first eight bytes of a word from p, the first byte lowest, with the
 * bytes from its end on made NULs. */
inline std::uint64_t
headof(const char *p)
{
	std::uint64_t x = load8(p);

	/* Less one, the marks keep every bit before the first NUL and past
	 * it only other marks, which fall where x's high bits are clear. */
	return x & (nulmarks(x) - 1);
}

/* The same, the first byte highest: two words compare as these numbers
 * do, unless both go on past the eight. */
inline std::uint64_t
keyat(const char *p)
{
	return __builtin_bswap64(headof(p));
}

/* Whether word a comes before word b, their keys being ka and kb. */
inline bool
keybefore(const char *a, std::uint64_t ka, const char *b, std::uint64_t kb)
{
	if (ka != kb)
		return ka < kb;
	return (ka & 0xff) != 0 && mycmp(a + 8, b + 8) < 0;
}

/* Whether two words are one: eight bytes at a time as one number, up to
 * the first NUL; strcmp goes on for long ones. */
inline bool
sameword(const char *a, const char *b)
{
	for (int i = 0; i < 16; i += 8) {
		std::uint64_t x = load8(a + i), y = load8(b + i);
		std::uint64_t nul = nulmarks(x);

		/* The bits up to the first NUL's, or all of them. */
		if (((x ^ y) & (nul ^ (nul - 1))) != 0)
			return false;
		if (nul != 0)
			return true;
	}
	return std::strcmp(a + 16, b + 16) == 0;
}

void sortpan(pan &s, int n);

/* Whether two pans hold the same words, or untold if finding out would
 * take longer than sorting them. */
enum match {
	matched,
	differs,
	untold,
};

match matchpan(const pan &g, const pan &t, int n);

/* A list of weights names this many distinct ones at most. */
constexpr int shownweights = 10;

/* The words one pan has more of than another: the first in byte order,
 * each with how many more, and how many distinct words there are in all. */
struct surplus {
	const char *w[shownweights];
	int times[shownweights];
	int distinct;
};

/* Counts a distinct word w, times more, into s, where words come in byte
 * order, so that the first ones are the least. */
inline void
keepnext(surplus &s, const char *w, int times)
{
	if (s.distinct < shownweights) {
		s.w[s.distinct] = w;
		s.times[s.distinct] = times;
	}
	s.distinct++;
}

/* What two pans lack of each other, from the match's counts and a sort of
 * the words too many. */
struct tally {
	surplus missing; /* the correct pan's words that the other lacks */
	surplus extra;   /* the other's words that the correct pan lacks */
};

int tablebits(int n);
int homeslot(const char *w, int bits);
match tallypans(const pan &g, int ng, pan &t, int nt, tally &d);
const char *firstwrong(const pan &t, int n, const tally &d);
bool matchable(const pan &g, int n);
void sortonce(pan &s, int n);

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
	const char *word;  /* content1: the test output's word that differs */
	flaw f;            /* the correct answer's, once it has been read */
	const tally *told; /* content1: pan 1's tally, if it was tallied */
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
