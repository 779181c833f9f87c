/* SPDX-License-Identifier: MIT */
/*
 * The jury's lines: after a wrong verdict, a line for each pan whose
 * weights differ, and one for an output line that a read cut. The message,
 * the verdict line already in it included, is at most jurybytes by every
 * judge's count (docs/judges.md says whose): each line is measured as CMS
 * writes it, after its cmslead, with every '%' twice, as CMS doubles them.
 * Every part is measured as it is written, in a scratch line, so no count
 * can differ from the bytes. The counts and a cut's note always fit; the
 * lists share the room left, each what it needs up to an even share of it.
 */
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "message.h"
#include "tally.h"

constexpr std::size_t jurybytes = 2000;

/* A longer weight is shown as its first and last endbytes bytes, and as
 * fewer, down to leastends, where the rest of the message needs room. */
constexpr std::size_t endbytes = 32;
constexpr std::size_t leastends = 4;

/* A pan's line lists two kinds of weights, and there are two pans. */
constexpr int lists = 4;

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

/* The measure of what o holds from at on: CMS doubles each '%'. */
static std::size_t
measure(const outline &o, std::size_t at)
{
	return o.len - at +
	       static_cast<std::size_t>(
	           std::count(o.text + at, o.text + o.len, '%'));
}

/* Adds weight i of l, after the one before it, its long bytes cut to k at
 * each end. */
static void
addweight(outline &o, const surplus &l, int i, std::size_t k)
{
	const char *w = l.w[i];
	std::size_t n = std::strlen(w);

	if (i > 0)
		add(o, ", ");
	if (n <= 2 * k) {
		addsafe(o, w, n);
	} else {
		addsafe(o, w, k);
		add(o, "...");
		addsafe(o, w + n - k, k);
	}
	if (l.times[i] > 1) {
		add(o, " (x");
		addnumber(o, l.times[i]);
		add(o, ")");
	}
}

/* Adds the ending of l after its first shown weights. */
static void
addending(outline &o, const surplus &l, int shown)
{
	if (shown == l.distinct)
		return;
	add(o, shown == 0 ? "... and " : ", ... and ");
	addnumber(o, l.distinct - shown);
	add(o, " more");
}

/* Adds as many of l's weights as room holds with the ending after them,
 * each long one shortened as far as it must be. */
static void
addsome(outline &o, const surplus &l, std::size_t room)
{
	const std::size_t at = o.len;
	int i = 0;

	for (; i < l.distinct && i < shownweights; i++) {
		std::size_t before = o.len, k = endbytes;
		for (;; k /= 2) {
			addweight(o, l, i, k);
			std::size_t weighed = o.len;
			addending(o, l, i + 1);
			bool fits = measure(o, at) <= room;
			o.len = fits ? weighed : before;
			if (fits || k == leastends)
				break;
		}
		if (o.len == before)
			break;
	}
	addending(o, l, i);
}

/* Adds l whole if room holds that, and else as much as it holds; returns
 * its measure. */
static std::size_t
addlist(outline &o, const surplus &l, std::size_t room)
{
	const std::size_t at = o.len;

	addsome(o, l, SIZE_MAX);
	if (measure(o, at) > room) {
		o.len = at;
		addsome(o, l, room);
	}
	return measure(o, at);
}

/*
 * Shares room among the lists that need more, need[i]: each gets what it
 * needs up to an even share of what is left, the lists that need less
 * first, so that what one leaves goes to every other, before it or after.
 */
static void
share(const std::size_t need[lists], std::size_t room, std::size_t got[lists])
{
	int wanting = 0;

	for (int i = 0; i < lists; i++) {
		got[i] = 0;
		wanting += need[i] > 0;
	}
	for (bool again = true; again && wanting > 0;) {
		again = false;
		std::size_t even = room / static_cast<std::size_t>(wanting);
		for (int i = 0; i < lists; i++)
			if (got[i] < need[i] && need[i] <= even) {
				got[i] = need[i];
				room -= need[i];
				wanting--;
				again = true;
			}
	}
	for (int i = 0; i < lists && wanting > 0; i++)
		if (got[i] < need[i]) {
			got[i] = room / static_cast<std::size_t>(wanting--);
			room -= got[i];
		}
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

/* Adds the start of pan p's line, with ng weights expected and nt found. */
static void
addcounts(outline &o, const char *lead, int p, int ng, int nt)
{
	add(o, lead);
	add(o, "pan ");
	addnumber(o, p);
	add(o, ": ");
	addnumber(o, ng);
	add(o, " expected, ");
	addnumber(o, nt);
	add(o, " found");
}

static const char *const labels[2] = {"; missing: ", "; extra: "};

/*
 * Adds what differs, for the jury's eyes: each line begins with lead and
 * ends with a full stop and a line end.
 */
void
addexplanation(outline &o, const judgement &j, const char *lead)
{
	static tally d1, d2;
	static outline scratch;

	if (j.v != count1 && j.v != count2 && j.v != content1 &&
	    j.v != content2)
		return;

	const int ng[2] = {ng1, ng2}, nt[2] = {nt1, nt2};
	const pan *g[2] = {&good1, &good2}, *t[2] = {&test1, &test2};
	const tally *told[2] = {j.told1, j.told2};
	tally *d[2] = {&d1, &d2};
	const surplus *l[lists] = {};
	const char *note = cutnote();

	/* The parts that always fit, and each list's least and whole: its
	 * ending alone, or its whole if that is less. */
	scratch.len = 0;
	for (int p = 0; p < 2; p++) {
		if (told[p] == nullptr) {
			samepans(*g[p], ng[p], *t[p], nt[p], *d[p]);
			told[p] = d[p];
		}
		if (ng[p] == nt[p] && told[p]->missing.distinct == 0) {
			told[p] = nullptr;
			continue;
		}
		addcounts(scratch, cmslead, p + 1, ng[p], nt[p]);
		const int first = 2 * p;
		l[first] = &told[p]->missing;
		l[first + 1] = &told[p]->extra;
		for (int k = 0; k < 2; k++)
			if (l[first + k]->distinct > 0)
				add(scratch, labels[k]);
		add(scratch, ".\n");
	}
	if (note != nullptr) {
		add(scratch, cmslead);
		add(scratch, note);
	}
	std::size_t used = o.len + measure(scratch, 0), least[lists] = {},
	            need[lists] = {}, room[lists] = {}, whole = 0;
	for (int i = 0; i < lists; i++)
		if (l[i] != nullptr && l[i]->distinct > 0) {
			scratch.len = 0;
			std::size_t all = addlist(scratch, *l[i], SIZE_MAX);
			scratch.len = 0;
			least[i] = std::min(all, addlist(scratch, *l[i], 0));
			need[i] = all - least[i];
			used += least[i];
			whole += need[i];
		}
	std::size_t left = used < jurybytes ? jurybytes - used : 0;
	share(need, std::min(whole, left), room);

	/* What a list leaves of its room goes to the lists not shown whole,
	 * in order. */
	std::size_t unused = 0;
	for (int i = 0; i < lists; i++) {
		room[i] += least[i];
		if (l[i] != nullptr && l[i]->distinct > 0) {
			scratch.len = 0;
			unused += room[i] - addlist(scratch, *l[i], room[i]);
		}
	}
	for (int i = 0; i < lists && unused > 0; i++)
		if (room[i] < least[i] + need[i]) {
			scratch.len = 0;
			std::size_t had = addlist(scratch, *l[i], room[i]);
			room[i] = had + unused;
			scratch.len = 0;
			unused = room[i] - addlist(scratch, *l[i], room[i]);
		}

	for (int p = 0; p < 2; p++) {
		if (told[p] == nullptr)
			continue;
		addcounts(o, lead, p + 1, ng[p], nt[p]);
		for (int k = 0, i = 2 * p; k < 2; k++, i++)
			if (l[i]->distinct > 0) {
				add(o, labels[k]);
				addlist(o, *l[i], room[i]);
			}
		add(o, ".\n");
	}
	if (note != nullptr) {
		add(o, lead);
		add(o, note);
	}
}
