/* SPDX-License-Identifier: MIT */
#include <cstring>

#include "compare.h"
#include "message.h"
#include "word8.h"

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

/* Where the run of words equal to word i of s ends: by doubling steps,
 * then by halving, so that a long run costs few comparisons. */
__attribute__((noinline)) static int
longrunend(const pan &s, int i, int n)
{
	int lo = i, step = 1, hi;

	while (lo + step < n && sameword(wordat(s, lo + step), wordat(s, i))) {
		lo += step;
		step *= 2;
	}
	hi = lo + step < n ? lo + step : n;
	while (hi - lo > 1) {
		int mid = lo + (hi - lo) / 2;
		if (sameword(wordat(s, mid), wordat(s, i)))
			lo = mid;
		else
			hi = mid;
	}
	return hi;
}

/* The same, for a run that is most often one word: that costs one
 * comparison, and no call. */
static inline int
runend(const pan &s, int i, int n)
{
	if (i + 1 == n || !sameword(wordat(s, i + 1), wordat(s, i)))
		return i + 1;
	return longrunend(s, i, n);
}

/*
 * What t lacks of g is missing, what g lacks of t is extra, as multisets.
 * They are told from the match's counts, or from the tally the judge made
 * already, told. Otherwise, or once the pans are sorted, they are merged
 * a run of equal words at a time.
 */
static void
difference(pan &g, int ng, pan &t, int nt, const tally *told, surplus &missing,
           surplus &extra)
{
	static tally d;

	if (told == nullptr && !(g.sorted && t.sorted) && matchable(g, ng) &&
	    tallypans(g, ng, t, nt, d) != untold)
		told = &d;
	if (told != nullptr) {
		missing = told->missing;
		extra = told->extra;
		return;
	}
	sortonce(g, ng);
	sortonce(t, nt);
	for (int i = 0, k = 0; i < ng || k < nt;) {
		int c = i == ng   ? 1
		        : k == nt ? -1
		                  : mycmp(wordat(g, i), wordat(t, k));
		int ie = c <= 0 ? runend(g, i, ng) : i;
		int ke = c >= 0 ? runend(t, k, nt) : k;
		if (ie - i > ke - k)
			keepnext(missing, wordat(g, i), (ie - i) - (ke - k));
		if (ke - k > ie - i)
			keepnext(extra, wordat(t, k), (ke - k) - (ie - i));
		i = ie;
		k = ke;
	}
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
 * and what is extra, from told if the judge's counts told it. */
static void
addpan(outline &o, const char *lead, int p, pan &g, int ng, pan &t, int nt,
       const tally *told)
{
	surplus missing{}, extra{};

	difference(g, ng, t, nt, told, missing, extra);
	if (ng == nt && missing.distinct == 0)
		return;
	add(o, lead);
	add(o, "pan ");
	addnumber(o, p);
	add(o, ": ");
	addnumber(o, ng);
	add(o, " expected, ");
	addnumber(o, nt);
	add(o, " found");
	addlacking(o, "; missing: ", missing);
	addlacking(o, "; extra: ", extra);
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
	addpan(o, lead, 1, good1, ng1, test1, nt1, j.told);
	addpan(o, lead, 2, good2, ng2, test2, nt2, nullptr);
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
