/* SPDX-License-Identifier: MIT */
#include <cstring>

#include "message.h"
#include "tally.h"

/*
 * A jury's message is at most jurybytes, the verdict line included, as
 * DOMjudge shows no more, with each line here led by at most leadbytes,
 * CMS's "ADMIN_MESSAGE: ": every judge shows the same lines whole.
 */
constexpr std::size_t jurybytes = 2000;
constexpr std::size_t leadbytes = 15;

/* A longer weight is shown as its first and last endbytes bytes, and as
 * fewer, down to leastends, where the rest of the message needs room. */
constexpr std::size_t endbytes = 32;
constexpr std::size_t leastends = 4;

static std::size_t
numberlen(int n)
{
	std::size_t len = 1;

	while ((n /= 10) > 0)
		len++;
	return len;
}

static void
addnumber(outline &o, int n)
{
	char digits[12];
	std::size_t i = sizeof digits;

	do
		digits[--i] = static_cast<char>('0' + n % 10);
	while ((n /= 10) > 0);
	addn(o, digits + i, sizeof digits - i);
}

/* How many bytes addsafe makes of n bytes. */
static std::size_t
safelen(const char *s, std::size_t n)
{
	std::size_t len = 0;

	for (std::size_t i = 0; i < n; i++)
		len += plainbyte(static_cast<unsigned char>(s[i])) ? 1 : 4;
	return len;
}

/* The bytes of weight w, of n bytes, shown by its first and last k bytes
 * unless it has no more than those. */
static std::size_t
weightlen(const char *w, std::size_t n, std::size_t k)
{
	if (n <= 2 * k)
		return safelen(w, n);
	return safelen(w, k) + 3 + safelen(w + n - k, k);
}

static void
addweight(outline &o, const char *w, std::size_t n, std::size_t k)
{
	if (n <= 2 * k) {
		addsafe(o, w, n);
		return;
	}
	addsafe(o, w, k);
	add(o, "...");
	addsafe(o, w + n - k, k);
}

/* The room that a list's label and its longest ending take. */
static std::size_t
listroom(const char *label, const surplus &l)
{
	if (l.distinct == 0)
		return 0;
	return std::strlen(label) + std::strlen(", ... and ") +
	       numberlen(l.distinct) + std::strlen(" more");
}

/*
 * Adds a list of weights after its label, as many as its share of room
 * holds besides the label and the ending, each long one shortened as far
 * as it must be; the share is room split evenly between the lists left to
 * add. Returns the room left.
 */
static std::size_t
addlacking(outline &o, const char *label, const surplus &l, std::size_t room,
           int &lists)
{
	int i = 0;

	if (l.distinct == 0)
		return room;
	std::size_t share = room / static_cast<std::size_t>(lists--);
	room -= share;
	add(o, label);
	for (; i < l.distinct && i < shownweights; i++) {
		const char *w = l.w[i];
		std::size_t n = std::strlen(w), k = endbytes;
		std::size_t more =
		    (i == 0 ? 0 : 2) +
		    (l.times[i] > 1 ? 3 + numberlen(l.times[i]) : 0);
		while (more + weightlen(w, n, k) > share && k > leastends)
			k /= 2;
		if (more + weightlen(w, n, k) > share)
			break;
		share -= more + weightlen(w, n, k);
		if (i > 0)
			add(o, ", ");
		addweight(o, w, n, k);
		if (l.times[i] > 1) {
			add(o, " (x");
			addnumber(o, l.times[i]);
			add(o, ")");
		}
	}
	if (i < l.distinct) {
		add(o, i == 0 ? "... and " : ", ... and ");
		addnumber(o, l.distinct - i);
		add(o, " more");
	}
	return room + share;
}

/* What the jury's line tells of one pair of pans. */
struct panline {
	int p;
	int ng;
	int nt;
	const tally *told;
};

static const char *const missinglabel = "; missing: ";
static const char *const extralabel = "; extra: ";

/* The room the line takes but for its weights. */
static std::size_t
lineroom(const panline &l)
{
	return leadbytes + std::strlen("pan 1: ") + numberlen(l.ng) +
	       std::strlen(" expected, ") + numberlen(l.nt) +
	       std::strlen(" found.\n") +
	       listroom(missinglabel, l.told->missing) +
	       listroom(extralabel, l.told->extra);
}

/* Adds a pan's line: the counts, then what is missing and what is extra,
 * the lists sharing room with the lists after them. */
static std::size_t
addpan(outline &o, const char *lead, const panline &l, std::size_t room,
       int &lists)
{
	add(o, lead);
	add(o, "pan ");
	addnumber(o, l.p);
	add(o, ": ");
	addnumber(o, l.ng);
	add(o, " expected, ");
	addnumber(o, l.nt);
	add(o, " found");
	room = addlacking(o, missinglabel, l.told->missing, room, lists);
	room = addlacking(o, extralabel, l.told->extra, room, lists);
	add(o, ".\n");
	return room;
}

/* What a read cut of the output, if it cut a line. */
static const char *
cutnote()
{
	if (test1.cut)
		return "output line 1 is longer than one read (32,766 "
		       "characters): its tail was judged as pan 2, and line 2 "
		       "was not read.\n";
	if (test2.cut)
		return "output line 2 is longer than one read (32,766 "
		       "characters): its tail was not read.\n";
	return nullptr;
}

/*
 * Adds what differs, for the jury's eyes: after a wrong verdict, a line
 * for each pan whose weights differ, and one for an output line that a
 * read cut. Each line begins with lead and ends with a full stop and a
 * line end. The counts and the note of a cut always fit; the lists of
 * weights share what room is left.
 */
void
addexplanation(outline &o, const judgement &j, const char *lead)
{
	static tally d1, d2;

	if (j.v != count1 && j.v != count2 && j.v != content1 &&
	    j.v != content2)
		return;

	panline line[2] = {{1, ng1, nt1, j.told1}, {2, ng2, nt2, j.told2}};
	const pan *g[2] = {&good1, &good2}, *t[2] = {&test1, &test2};
	tally *d[2] = {&d1, &d2};
	const char *note = cutnote();
	std::size_t used = o.len;
	int lists = 0;

	for (int p = 0; p < 2; p++) {
		panline &l = line[p];
		if (l.told == nullptr) {
			samepans(*g[p], l.ng, *t[p], l.nt, *d[p]);
			l.told = d[p];
		}
		if (l.ng == l.nt && l.told->missing.distinct == 0) {
			l.told = nullptr;
			continue;
		}
		used += lineroom(l);
		lists += (l.told->missing.distinct > 0) +
		         (l.told->extra.distinct > 0);
	}
	if (note != nullptr)
		used += leadbytes + std::strlen(note);
	std::size_t room = used < jurybytes ? jurybytes - used : 0;
	for (const panline &l : line)
		if (l.told != nullptr)
			room = addpan(o, lead, l, room, lists);
	if (note != nullptr) {
		add(o, lead);
		add(o, note);
	}
}
