/* SPDX-License-Identifier: MIT */
#include <cstring>

#include "compare.h"
#include "message.h"

/* A longer weight is shown as its first and last endbytes bytes. */
constexpr std::size_t longweight = 64;
constexpr std::size_t endbytes = 32;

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

static void
addweight(outline &o, const char *w)
{
	std::size_t n = std::strlen(w);

	if (n <= longweight) {
		addsafe(o, w, n);
		return;
	}
	addsafe(o, w, endbytes);
	add(o, "...");
	addsafe(o, w + n - endbytes, endbytes);
}

static void
addlacking(outline &o, const char *label, const surplus &l)
{
	for (int i = 0; i < l.distinct && i < shownweights; i++) {
		add(o, i == 0 ? label : ", ");
		addweight(o, l.w[i]);
		if (l.times[i] > 1) {
			add(o, " (x");
			addnumber(o, l.times[i]);
			add(o, ")");
		}
	}
	if (l.distinct > shownweights) {
		add(o, ", ... and ");
		addnumber(o, l.distinct - shownweights);
		add(o, " more");
	}
}

/* A line for pan p if its weights differ: the counts, what is missing
 * and what is extra, as the judge told them or as compared now. */
static void
addpan(outline &o, const char *lead, int p, pan &g, int ng, pan &t, int nt,
       const tally *told)
{
	static tally d;

	if (told == nullptr) {
		samepans(g, ng, t, nt, d);
		told = &d;
	}
	if (ng == nt && told->missing.distinct == 0)
		return;
	add(o, lead);
	add(o, "pan ");
	addnumber(o, p);
	add(o, ": ");
	addnumber(o, ng);
	add(o, " expected, ");
	addnumber(o, nt);
	add(o, " found");
	addlacking(o, "; missing: ", told->missing);
	addlacking(o, "; extra: ", told->extra);
	add(o, "\n");
}

/*
 * Adds what differs, for the jury's eyes: after a wrong verdict, a line
 * for each pan whose weights differ, and one for an output line that a
 * read cut. Each line begins with lead and ends with a line end.
 */
void
addexplanation(outline &o, const judgement &j, const char *lead)
{
	if (j.v != count1 && j.v != count2 && j.v != content1 &&
	    j.v != content2)
		return;
	addpan(o, lead, 1, good1, ng1, test1, nt1, j.told1);
	addpan(o, lead, 2, good2, ng2, test2, nt2, j.told2);
	if (test1.cut) {
		add(o, lead);
		add(o, "output line 1 is longer than one read (32,766 "
		       "characters): its tail was judged as pan 2, and line 2 "
		       "was not read\n");
	} else if (test2.cut) {
		add(o, lead);
		add(o, "output line 2 is longer than one read (32,766 "
		       "characters): its tail was not read\n");
	}
}
