#include <cstring>

#include "core.h"

/* A list names this many distinct weights at most. */
constexpr int shownweights = 10;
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

/*
 * Adds, after label, the weights of the sorted list a that the sorted
 * list b lacks, counted as multisets: each distinct weight once, with how
 * many times it is lacking. Nothing at all if b lacks none.
 */
static void
addlacking(outline &o, const char *label, const char *const *a, int na,
           const char *const *b, int nb)
{
	int distinct = 0;

	for (int i = 0, k = 0; i < na;) {
		int r = 1, s = 0;
		while (i + r < na && mycmp(a[i], a[i + r]) == 0)
			r++;
		while (k < nb && mycmp(b[k], a[i]) < 0)
			k++;
		while (k + s < nb && mycmp(b[k + s], a[i]) == 0)
			s++;
		if (r > s && distinct++ < shownweights) {
			add(o, distinct == 1 ? label : ", ");
			addweight(o, a[i]);
			if (r - s > 1) {
				add(o, " (x");
				addnumber(o, r - s);
				add(o, ")");
			}
		}
		i += r;
		k += s;
	}
	if (distinct > shownweights) {
		add(o, ", ... and ");
		addnumber(o, distinct - shownweights);
		add(o, " more");
	}
}

static bool
samewords(const pan &a, const pan &b, int n)
{
	for (int i = 0; i < n; i++)
		if (mycmp(a.word[i], b.word[i]) != 0)
			return false;
	return true;
}

/* A line for pan p if its weights differ: the counts, what is missing
 * and what is extra. */
static void
addpan(outline &o, const char *lead, int p, const pan &g, int ng, const pan &t,
       int nt)
{
	if (ng == nt && samewords(g, t, ng))
		return;
	add(o, lead);
	add(o, "pan ");
	addnumber(o, p);
	add(o, ": ");
	addnumber(o, ng);
	add(o, " expected, ");
	addnumber(o, nt);
	add(o, " found");
	addlacking(o, "; missing: ", g.word, ng, t.word, nt);
	addlacking(o, "; extra: ", t.word, nt, g.word, ng);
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
	sortpans();
	addpan(o, lead, 1, good1, ng1, test1, nt1);
	addpan(o, lead, 2, good2, ng2, test2, nt2);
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
