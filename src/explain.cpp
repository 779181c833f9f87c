/* SPDX-License-Identifier: MIT */
/*
 * The jury's lines: after a wrong verdict, a line for each pan whose
 * weights differ, and one for an output line that a read cut.
 *
 * The message is at most jurybytes by every judge's count, the verdict line
 * included: DOMjudge shows no more of judgemessage.txt, and CMS writes each
 * of these lines after its "ADMIN_MESSAGE: " lead, then joins them into one
 * admin text with every '%' doubled. So each line is measured as CMS's
 * lead, its bytes with each '%' twice, and its line end: every judge then
 * shows the same lines whole. The counts and the note of a cut always fit;
 * the lists of weights share the room left, each taking what it needs up to
 * an even share of it, and what one leaves goes to the others.
 */
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "message.h"
#include "tally.h"

constexpr std::size_t jurybytes = 2000;
constexpr std::size_t leadbytes = 15;

/* A longer weight is shown as its first and last endbytes bytes, and as
 * fewer, down to leastends, where the rest of the message needs room. */
constexpr std::size_t endbytes = 32;
constexpr std::size_t leastends = 4;

/* A pan's line lists two kinds of weights, and there are two pans. */
constexpr int lists = 4;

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

/* The measure of n bytes as addsafe writes them: a '%' twice. */
static std::size_t
safelen(const char *s, std::size_t n)
{
	std::size_t len = 0;

	for (std::size_t i = 0; i < n; i++) {
		auto c = static_cast<unsigned char>(s[i]);
		len += !plainbyte(c) ? 4 : c == '%' ? 2 : 1;
	}
	return len;
}

/* The measure of weight w, of n bytes, shown by its first and last k bytes
 * unless it has no more than those. */
static std::size_t
weightlen(const char *w, std::size_t n, std::size_t k)
{
	if (n <= 2 * k)
		return safelen(w, n);
	return safelen(w, k) + std::strlen("...") + safelen(w + n - k, k);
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

/* The measure of " (xK)" after a weight counted times times, or of none. */
static std::size_t
timeslen(int times)
{
	return times > 1 ? std::strlen(" (x)") + numberlen(times) : 0;
}

/* The measure of a list's ending for left weights not shown after shown
 * ones. */
static std::size_t
endinglen(int shown, int left)
{
	if (left == 0)
		return 0;
	return std::strlen(shown == 0 ? "... and " : ", ... and ") +
	       numberlen(left) + std::strlen(" more");
}

/* How a list is shown: its first n weights, each long one by k[i] bytes at
 * each end; and the measure of that, ending included. */
struct shown {
	int n;
	std::size_t k[shownweights];
	std::size_t len;
};

/* Shows as many of l's weights as room holds with the ending after them,
 * each long one shortened as far as it must be. */
static shown
fitsome(const surplus &l, std::size_t room)
{
	shown s = {0, {}, 0};
	int most = l.distinct < shownweights ? l.distinct : shownweights;

	for (; s.n < most; s.n++) {
		const char *w = l.w[s.n];
		std::size_t n = std::strlen(w), k = endbytes;
		std::size_t more = (s.n == 0 ? 0 : 2) + timeslen(l.times[s.n]) +
		                   endinglen(s.n + 1, l.distinct - s.n - 1);
		while (s.len + more + weightlen(w, n, k) > room &&
		       k > leastends)
			k /= 2;
		if (s.len + more + weightlen(w, n, k) > room)
			break;
		s.len += more - endinglen(s.n + 1, l.distinct - s.n - 1) +
		         weightlen(w, n, k);
		s.k[s.n] = k;
	}
	s.len += endinglen(s.n, l.distinct - s.n);
	return s;
}

/* Shows l whole if room holds that, and else as much as it holds. */
static shown
fitlist(const surplus &l, std::size_t room)
{
	shown whole = fitsome(l, SIZE_MAX);

	return whole.len <= room ? whole : fitsome(l, room);
}

static void
addlist(outline &o, const char *label, const surplus &l, const shown &s)
{
	add(o, label);
	for (int i = 0; i < s.n; i++) {
		if (i > 0)
			add(o, ", ");
		addweight(o, l.w[i], std::strlen(l.w[i]), s.k[i]);
		if (l.times[i] > 1) {
			add(o, " (x");
			addnumber(o, l.times[i]);
			add(o, ")");
		}
	}
	if (s.n < l.distinct) {
		add(o, s.n == 0 ? "... and " : ", ... and ");
		addnumber(o, l.distinct - s.n);
		add(o, " more");
	}
}

static const char *const labels[2] = {"; missing: ", "; extra: "};

/* The measure of a pan's line but for its lists' weights and endings. */
static std::size_t
linelen(int p, int ng, int nt, const tally &d)
{
	std::size_t len = leadbytes + std::strlen("pan : ") + numberlen(p) +
	                  numberlen(ng) + std::strlen(" expected, ") +
	                  numberlen(nt) + std::strlen(" found.\n");

	for (int k = 0; k < 2; k++)
		if ((k == 0 ? d.missing : d.extra).distinct > 0)
			len += std::strlen(labels[k]);
	return len;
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
 * Shares room among the lists, whose wholes take need[i]: each gets what it
 * needs up to an even share of what is left, the lists that need less first,
 * so that what one leaves goes to every other, before it or after.
 */
static void
share(const std::size_t need[lists], std::size_t room, std::size_t got[lists])
{
	bool given[lists] = {};
	int wanting = 0;

	for (int i = 0; i < lists; i++) {
		got[i] = 0;
		given[i] = need[i] == 0;
		wanting += !given[i];
	}
	for (bool again = true; again && wanting > 0;) {
		again = false;
		std::size_t even = room / static_cast<std::size_t>(wanting);
		for (int i = 0; i < lists; i++)
			if (!given[i] && need[i] <= even) {
				got[i] = need[i];
				room -= need[i];
				given[i] = true;
				wanting--;
				again = true;
			}
	}
	for (int i = 0; i < lists && wanting > 0; i++)
		if (!given[i]) {
			got[i] = room / static_cast<std::size_t>(wanting--);
			room -= got[i];
		}
}

/*
 * Adds what differs, for the jury's eyes: each line begins with lead and
 * ends with a full stop and a line end.
 */
void
addexplanation(outline &o, const judgement &j, const char *lead)
{
	static tally d1, d2;

	if (j.v != count1 && j.v != count2 && j.v != content1 &&
	    j.v != content2)
		return;

	const int ng[2] = {ng1, ng2}, nt[2] = {nt1, nt2};
	const pan *g[2] = {&good1, &good2}, *t[2] = {&test1, &test2};
	const tally *told[2] = {j.told1, j.told2};
	tally *d[2] = {&d1, &d2};
	const surplus *l[lists] = {};
	std::size_t used = o.len, need[lists] = {}, room[lists];
	const char *note = cutnote();

	for (int p = 0; p < 2; p++) {
		if (told[p] == nullptr) {
			samepans(*g[p], ng[p], *t[p], nt[p], *d[p]);
			told[p] = d[p];
		}
		if (ng[p] == nt[p] && told[p]->missing.distinct == 0) {
			told[p] = nullptr;
			continue;
		}
		used += linelen(p + 1, ng[p], nt[p], *told[p]);
		const int first = 2 * p;
		l[first] = &told[p]->missing;
		l[first + 1] = &told[p]->extra;
	}
	if (note != nullptr)
		used += leadbytes + std::strlen(note);
	/* A list's least is its ending alone, or its whole if that is less;
	 * past that, it needs what its whole takes more. */
	std::size_t whole = used, least[lists] = {};
	for (int i = 0; i < lists; i++)
		if (l[i] != nullptr && l[i]->distinct > 0) {
			std::size_t all = fitlist(*l[i], SIZE_MAX).len;
			least[i] = std::min(all, endinglen(0, l[i]->distinct));
			need[i] = all - least[i];
			used += least[i];
			whole += all;
		}
	std::size_t left = used < jurybytes ? jurybytes - used : 0;
	share(need, whole <= jurybytes ? whole - used : left, room);

	/* What a list leaves of its room, its weights being whole, goes to
	 * the lists not shown whole, in order. */
	shown s[lists] = {};
	std::size_t unused = 0;
	for (int i = 0; i < lists; i++)
		if (least[i] + need[i] > 0) {
			s[i] = fitlist(*l[i], least[i] + room[i]);
			unused += least[i] + room[i] - s[i].len;
		}
	for (int i = 0; i < lists && unused > 0; i++)
		if (room[i] < need[i]) {
			std::size_t had = s[i].len;
			s[i] = fitlist(*l[i], had + unused);
			unused = had + unused - s[i].len;
		}
	for (int p = 0; p < 2; p++) {
		if (told[p] == nullptr)
			continue;
		add(o, lead);
		add(o, "pan ");
		addnumber(o, p + 1);
		add(o, ": ");
		addnumber(o, ng[p]);
		add(o, " expected, ");
		addnumber(o, nt[p]);
		add(o, " found");
		for (int k = 0, i = 2 * p; k < 2; k++, i++)
			if (l[i]->distinct > 0)
				addlist(o, labels[k], *l[i], s[i]);
		add(o, ".\n");
	}
	if (note != nullptr) {
		add(o, lead);
		add(o, note);
	}
}
