/* SPDX-License-Identifier: MIT */
#include <algorithm>
#include <iterator>

#include "compare.h"
#include "word8.h"

/* The table has two and a half slots or more for every word of the pan,
 * so that a search stays short, and no more than twice that, so that a
 * pan touches little more of it than it needs; at most 32,768. */
constexpr int mostbits = 15;

/*
 * The distinct words of the pan counted, by a hash of their bytes: each
 * one's place, plus one (none: an empty slot), and how many of it the pan
 * under test has yet to match; and the slots in use, to empty them after.
 * A slot's word is read from the pan's text, so that the table stays
 * small.
 */
static std::uint16_t places[1 << mostbits];
static std::int16_t unmatched[1 << mostbits];
static std::uint16_t inuse[maxwords];

/* Words of one or two bytes are counted by their bytes as a number, with
 * no search: how many of each the pan under test has yet to match. In the
 * table, one-byte words with a few of two (onebyteodd) cost 88% more. */
static std::int16_t twobytes[1 << 16];

/* The place of the first word of each count in twobytes, and how many,
 * so that only those are emptied. Emptied by all the pan's words instead,
 * a count that gives way on a correct answer of words of one to three
 * letters (shortrunskattis) costs 5% more; the list costs a word of one or
 * two bytes 3 instructions in the count (onebyteodd, 5%). */
static std::uint16_t twoinuse[maxwords];
static int twoused;

/*
 * A count whose searches pass over more than this many slots each, on
 * average, gives way to the sort, whatever the words. Words that go to the
 * table have three bytes or more, so a pan has at most 8,191 of them and
 * the table is at most two fifths full: a search passes over about one
 * slot in two at the most, unless the correct answer was made to crowd the
 * table. It is decided before the other pan's words are taken, so that a
 * crowded table costs one count and never a count and a take.
 */
constexpr int stepsaword = 1;

constexpr std::uint64_t odd = 0x9e3779b97f4a7c15ULL;

/*
 * The table's size for the pan at hand, as the shift that takes a hash's
 * top bits to a slot and the mask of a slot, and the slots its searches
 * have passed over so far against their limit. A count or a take works on
 * a copy of its own: a search reads bytes, which the compiler must take
 * to be any variable, so that these, kept only here, would be read again
 * and written at every slot passed over, and the lines of 7 to 7777
 * (fourwords) cost 6% more.
 */
struct searches {
	int shift;
	unsigned mask;
	int steps;
	int limit;
};
static searches at;

/* The size of the table for a pan of n words, as a power of two. */
int
tablebits(int n)
{
	int bits = 0;

	while (bits < mostbits && (1 << bits) < n * 5 / 2)
		bits++;
	return bits;
}

/* Eight bytes from the place of the word of g in slot k. */
static inline std::uint64_t
bytesin(const pan &g, unsigned k)
{
	return load8(g.text + (places[k] - 1));
}

/* The hash of a word of three to seven bytes, whose head is h. */
static inline std::uint64_t
shorthash(std::uint64_t h)
{
	return h * odd;
}

/* The hash of a longer word p, whose head is h, over all its bytes. */
static inline std::uint64_t
longhash(const char *p, std::uint64_t h)
{
	std::uint64_t x = h * odd;

	for (const char *q = p + 8;; q += 8) {
		std::uint64_t r = headof(q);
		x = (x ^ (x >> 29) ^ r) * odd;
		if (nulmarks(r) != 0)
			return x;
	}
}

/*
 * The slot of a word of three to seven bytes, whose head is h, in the
 * table, or the empty slot where it would go; the search stops where it
 * is once the slots passed over are past the limit. The bits of the word
 * and its NUL, through, are those a slot's word must agree in. The table
 * is never more than half full, so an empty slot is always met.
 */
static inline unsigned
findshort(const pan &g, searches &s, std::uint64_t h, std::uint64_t through)
{
	auto k = static_cast<unsigned>(shorthash(h) >> s.shift);

	while (places[k] != 0 && (bytesin(g, k) & through) != h &&
	       ++s.steps <= s.limit)
		k = (k + 1) & s.mask;
	return k;
}

/* The same for a longer word p, whose head is h. */
static inline unsigned
findlong(const pan &g, searches &s, const char *p, std::uint64_t h)
{
	for (auto k = static_cast<unsigned>(longhash(p, h) >> s.shift);;
	     k = (k + 1) & s.mask) {
		if (places[k] == 0 ||
		    (bytesin(g, k) == h &&
		     sameword(g.text + (places[k] - 1) + 8, p + 8)))
			return k;
		if (++s.steps > s.limit)
			return k;
	}
}

/* The slot where the search for word w starts in a table of 2^bits
 * slots; none (-1) for a word of one or two bytes, which has no slot. */
int
homeslot(const char *w, int bits)
{
	std::uint64_t v = load8(w), z = nulmarks(v), h = v & (z - 1);

	if (h <= 0xffff)
		return -1;
	std::uint64_t x = z == 0 ? longhash(w, h) : shorthash(h);
	return static_cast<int>(x >> (64 - bits));
}

/* Sets the table's size for a pan of n words and the limit of its count,
 * and starts the count of slots passed over. */
static void
starttable(int n)
{
	int bits = tablebits(n);

	at.shift = 64 - bits;
	at.mask = (1U << bits) - 1;
	at.steps = 0;
	at.limit = stepsaword * n;
}

/*
 * Sets the limit of the take of another pan's words from the counts: as
 * many slots as the count passed over, which is what the take of the same
 * words passes over, since no slot is emptied between, and more words
 * more.
 */
static void
starttake(int more)
{
	at.limit = at.steps + more;
	at.steps = 0;
}

/* Counts the n words of g, through twobytes or the table, until the
 * searches pass the limit; returns the slots it filled. */
static inline int
countwords(const pan &g, int n)
{
	searches s = at;
	int used = 0, two = 0;

	for (int i = 0; i < n; i++) {
		std::uint16_t x = g.word[i];
		/* Its head, as headof makes it, with the marks kept: none
		 * is a word that goes on past eight bytes. */
		std::uint64_t v = load8(g.text + x), z = nulmarks(v);
		std::uint64_t h = v & (z - 1);
		if (h <= 0xffff) {
			if (twobytes[h]++ == 0)
				twoinuse[two++] = x;
			continue;
		}
		unsigned k = z == 0 ? findlong(g, s, g.text + x, h)
		                    : findshort(g, s, h, z ^ (z - 1));
		/* Given up, the count is not used: going on would only
		 * cost time. */
		if (s.steps > s.limit)
			break;
		if (places[k] == 0) {
			places[k] = static_cast<std::uint16_t>(x + 1);
			inuse[used++] = static_cast<std::uint16_t>(k);
		}
		unmatched[k]++;
	}
	at = s;
	twoused = two;
	return used;
}

/*
 * Takes the n words of t off the counts of g's, one by one, until the
 * searches pass the limit. A word with none left to take is one too many:
 * it is moved to the front of t's list, and the number of such words is
 * returned. An empty slot's count is none, so a word not found is one too
 * many; no count goes below none.
 */
static inline int
takewords(const pan &g, pan &t, int n)
{
	searches s = at;
	int extras = 0;

	for (int i = 0; i < n; i++) {
		const char *p = wordat(t, i);
		std::uint64_t v = load8(p), z = nulmarks(v), h = v & (z - 1);
		std::int16_t *left;
		if (h <= 0xffff)
			left = &twobytes[h];
		else if (z == 0)
			left = &unmatched[findlong(g, s, p, h)];
		else
			left = &unmatched[findshort(g, s, h, z ^ (z - 1))];
		if (*left != 0) {
			--*left;
			continue;
		}
		if (s.steps > s.limit)
			break;
		std::swap(t.word[extras++], t.word[i]);
	}
	at = s;
	return extras;
}

/* Empties both tables of the counts of g's words, which filled used
 * slots of the table, four slots a step: one at a time, a correct answer
 * that crowds the table (crowded) costs 1% more. */
static void
cleartables(const pan &g, int used)
{
	for (int i = 0; i < twoused; i++)
		twobytes[headof(g.text + twoinuse[i])] = 0;
	twoused = 0;
#pragma GCC unroll 4
	for (int i = 0; i < used; i++) {
		places[inuse[i]] = 0;
		unmatched[inuse[i]] = 0;
	}
}

/* A word with its count, and its first eight bytes as keyat makes them. */
struct keyed {
	std::uint64_t key;
	const char *w;
	int times;
};

static inline bool
keyedbefore(const keyed &a, const keyed &b)
{
	return keybefore(a.w, a.key, b.w, b.key);
}

/* The same as a function object, so that the library's loops take it in
 * line. */
constexpr auto inorder = [](const keyed &a, const keyed &b) {
	return keyedbefore(a, b);
};

/*
 * The least of many words, whatever their order: a word that is not
 * before the tenth least so far is passed over with one comparison, and
 * the others are gathered, then cut down to the ten least each time they
 * fill the batch. Taking them one by one in place would cost ten moves
 * each when they come in falling order: 28% more in the CMS program when
 * every weight of two full lines differs (alldiffercms). Any size past
 * ten keeps the same
 * words; this one, against 64, saves 7% of the Kattis program's
 * instructions when every weight of two full lines differs.
 */
static keyed batch[1024];

/* Cuts the n words of the batch down to the ten least, or fewer. */
static int
cutleast(int n)
{
	if (n <= shownweights)
		return n;
	std::nth_element(batch, batch + shownweights - 1, batch + n, inorder);
	return shownweights;
}

/* The words offered so far: how many are in the batch, how many in all,
 * and the tenth least, once there is one, which none kept comes after. */
struct leastwords {
	int kept;
	int distinct;
	keyed tenth;
};

static inline void
offer(leastwords &l, const char *w, int times)
{
	keyed k = {keyat(w), w, times};

	l.distinct++;
	if (l.tenth.w != nullptr && !keyedbefore(k, l.tenth))
		return;
	batch[l.kept++] = k;
	if (l.kept == static_cast<int>(std::size(batch))) {
		l.kept = cutleast(l.kept);
		l.tenth = batch[shownweights - 1];
	}
}

/* Puts the least words offered into s, in byte order. */
static void
keepoffered(leastwords &l, surplus &s)
{
	int n = cutleast(l.kept);

	std::sort(batch, batch + n, inorder);
	for (int i = 0; i < n; i++) {
		s.w[i] = batch[i].w;
		s.times[i] = batch[i].times;
	}
	s.distinct = l.distinct;
}

/*
 * Counts into s the words of g whose counts are left over in the tables,
 * left of them in all, each with how many are left: in the table, and the
 * rest in twobytes. The scan empties both tables, the table's slots as it
 * reads them, which spares a second pass over them (2% of the Kattis
 * program's cost when every weight of two full lines differs).
 */
static void
keepleft(surplus &s, int left, const pan &g, int used)
{
	leastwords l = {0, 0, {0, nullptr, 0}};

	for (int i = 0; i < used; i++) {
		unsigned k = inuse[i];
		/* No count is left once left is none: tested first, that
		 * spares reading them. */
		if (left > 0 && unmatched[k] > 0) {
			offer(l, g.text + (places[k] - 1), unmatched[k]);
			left -= unmatched[k];
		}
		places[k] = 0;
		unmatched[k] = 0;
	}
	for (int i = 0; i < twoused && left > 0; i++) {
		const char *x = g.text + twoinuse[i];
		std::uint64_t h = headof(x);
		if (twobytes[h] > 0) {
			offer(l, x, twobytes[h]);
			left -= twobytes[h];
			twobytes[h] = 0;
		}
	}
	twoused = 0;
	keepoffered(l, s);
}

/*
 * What the pans g and t, of ng and nt words, lack of each other, counted
 * as the match counts: matched, differs, or untold once the count's or
 * the take's searches pass their limit. g's words are counted and t's
 * taken off; what is left is what t lacks. The words with none left to
 * take are moved to the front of t's list as they are met, then put in
 * byte order there, for what g lacks, a run of one word at a time: a sort
 * cannot be crowded as a count can. Both tables are left empty.
 */
match
tallypans(const pan &g, int ng, pan &t, int nt, tally &d)
{
	int extras = 0;

	d.missing.distinct = 0;
	d.extra.distinct = 0;
	starttable(ng);
	int used = countwords(g, ng);
	if (at.steps <= at.limit) {
		/* Two slots more a word of t, for those that are not g's:
		 * a search for a word not there passes fewer on average in
		 * a table two fifths full. With one, an output of words that
		 * pass through the table's filled slots (throughfilledkattis)
		 * gives way to the sort and costs 43% more. */
		starttake(2 * nt);
		extras = takewords(g, t, nt);
	}
	if (at.steps > at.limit) {
		cleartables(g, used);
		return untold;
	}
	keepleft(d.missing, ng - (nt - extras), g, used);
	sortpan(t, extras);
	keepruns(d.extra, t, extras);
	return extras == 0 && ng == nt ? matched : differs;
}

/*
 * The word of t, of n words, at the first place where t and the pan it
 * was compared with differ once both are sorted. If the least word that
 * differs is one too many, the sorted t has it where the other has a later
 * word; if it is one that t lacks, the sorted t has the next word of its
 * own there, found by halving if t is sorted: a scan would cost half as
 * much again as the verdict on one-digit lines (verdict).
 */
const char *
firstwrong(const pan &t, int n, const tally &d)
{
	const char *lacking = d.missing.distinct > 0 ? d.missing.w[0] : nullptr;
	const char *extra = d.extra.distinct > 0 ? d.extra.w[0] : nullptr;
	const char *next = nullptr;

	if (lacking == nullptr ||
	    (extra != nullptr && mycmp(extra, lacking) < 0))
		return extra;
	if (t.sorted) {
		int lo = 0, hi = n;
		while (lo < hi) {
			int mid = lo + (hi - lo) / 2;
			if (mycmp(wordat(t, mid), lacking) <= 0)
				lo = mid + 1;
			else
				hi = mid;
		}
		return lo < n ? wordat(t, lo) : nullptr;
	}
	std::uint64_t kl = keyat(lacking), kn = 0;
	for (int i = 0; i < n; i++) {
		const char *p = wordat(t, i);
		std::uint64_t k = keyat(p);
		if (keybefore(lacking, kl, p, k) &&
		    (next == nullptr || keybefore(p, k, next, kn))) {
			next = p;
			kn = k;
		}
	}
	return next;
}
