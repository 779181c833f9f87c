/* SPDX-License-Identifier: MIT */
/*
 * The tally: whether two pans hold the same words as many times each, and
 * what each has more of than the other.
 *
 * Every distinct word of the two pans has one entry, which counts how many
 * of it each pan holds. A word of one or two bytes finds its entry by its
 * bytes read as a number; a longer one by a hash of all its bytes, keyed by
 * a seed drawn afresh for every run, in a table of chains. Nothing is put
 * in order: the lists keep their least words by a bounded selection.
 *
 * What a caller may rely on: the pans are only read; the tables are empty
 * again whenever samepans returns, and its entries stay until the next, for
 * firstwrong; and the counts, so the verdict and every list, are the same
 * whatever the seed, which decides only where an entry is found and so what
 * a count costs. A count whose chains turn out long
 * draws another seed and counts again: nothing else ever judges a pan.
 */
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "tally.h"
#include "word8.h"

/* A line of 8,191 words of three bytes or more fills each pan, so the
 * table has room for twice the words of both pans, up to this. */
constexpr int mostbits = 15;

/* Which pan a word is counted for. */
enum { correct, output };

/* One distinct word: its key (its bytes, for one of one or two bytes),
 * the next entry on its chain, how many of it each pan holds, and whether
 * it is on a chain of the table or alone in direct. */
struct entry {
	std::uint64_t key;
	const char *w;
	std::uint16_t next;
	std::uint16_t n[2];
	bool chained;
};

/* Entry 0 is none, so that an empty slot is 0. Two pans hold at most
 * 2 * maxwords distinct words, so every index fits in 16 bits. */
static entry entries[2 * maxwords + 1];
static int used = 1;
static std::uint16_t direct[1 << 16];
static std::uint16_t heads[1 << mostbits];

/*
 * The hash is the textbook pair of universal families, both keyed by the
 * seed: a word's chunks of seven bytes read as a polynomial at the point
 * base modulo the prime 2^61 - 1 (a word of up to seven bytes is its own
 * value, a longer one's is put above 2^62), times an odd mul, the top bits
 * the slot. Two distinct words share a slot of 2^b with a chance of about
 * 2^-b over the seed, whatever their bytes: docs/design.md says why.
 */
struct hashkeys {
	std::uint64_t mul;  /* odd */
	std::uint64_t base; /* below 2^32 */
};
static seed drawn;
static hashkeys keys;

void
sethash(const seed &s)
{
	drawn = s;
	keys.mul = s.a | 1;
	keys.base = s.b >> 32;
}

/* The next of splitmix64's numbers after x. */
static std::uint64_t
splitmix(std::uint64_t x)
{
	std::uint64_t z = x + 0x9e3779b97f4a7c15ULL;

	z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
	z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
	return z ^ (z >> 31);
}

constexpr std::uint64_t prime = (std::uint64_t{1} << 61) - 1;
constexpr std::uint64_t seven = 0x00ffffffffffffffULL;

/*
 * A number below 2^61 + 2^34 that is v * base modulo the prime, for v
 * below 2^62 and base below 2^32: 2^61 is 1 modulo the prime, so the bits
 * of a product from the 61st up are added to those below. A compiler with
 * no 128-bit product takes it as two of 32 by 32 bits.
 */
std::uint64_t
timesbase32(std::uint64_t v, std::uint64_t base)
{
	std::uint64_t hi = (v >> 32) * base; /* weighs 2^32, below 2^62 */
	std::uint64_t lo = (v & 0xffffffff) * base;
	std::uint64_t s =
	    (hi >> 29) + (hi << 32 & prime) + (lo >> 61) + (lo & prime);

	return (s >> 61) + (s & prime);
}

static inline std::uint64_t
timesbase(std::uint64_t v, std::uint64_t base)
{
#ifdef __SIZEOF_INT128__
	__extension__ using u128 = unsigned __int128;
	u128 x = static_cast<u128>(v) * base;

	return (static_cast<std::uint64_t>(x) & prime) +
	       static_cast<std::uint64_t>(x >> 61);
#else
	return timesbase32(v, base);
#endif
}

/* The key of word p, of eight bytes or more: its chunks, the last one's
 * bytes past the word zero. Its second chunk is read with the NULs after
 * it marked, and ends a word of up to fourteen bytes; a longer one's
 * length is taken first. */
static std::uint64_t
longkey(const hashkeys &k, const char *p)
{
	std::uint64_t x = load8(p + 7), z = nulmarks(x);
	std::uint64_t v =
	    timesbase(load8(p) & seven, k.base) + (x & (z - 1) & seven);

	if (z == 0) {
		std::size_t len = 15 + std::strlen(p + 15), at = 14;
		for (; at + 7 <= len; at += 7)
			v = timesbase(v, k.base) + (load8(p + at) & seven);
		if (at < len)
			v = timesbase(v, k.base) +
			    (load8(p + at) &
			     ~(~std::uint64_t{0} << 8 * (len - at)));
	}
	return (v | std::uint64_t{1} << 62) * k.mul;
}

/* The key of word p, of three bytes or more, whose first eight bytes, as
 * headof makes them, are h and whose NUL marks there are z: a word of up
 * to seven bytes has a NUL among them and is its own chunk, so two such
 * words have the same key only if they are one. */
static inline std::uint64_t
keyof(const hashkeys &k, const char *p, std::uint64_t h, std::uint64_t z)
{
	return z != 0 ? h * k.mul : longkey(k, p);
}

/* The table's size for n words, as a power of two. */
int
tablebits(int n)
{
	int bits = 1;

	while (bits < mostbits && (1 << bits) < 2 * n)
		bits++;
	return bits;
}

/* The slot of word w, of three bytes or more, in a table of 2^bits slots
 * under the seed set last. */
int
homeslot(const char *w, int bits)
{
	std::uint64_t x = load8(w), z = nulmarks(x);
	return static_cast<int>(keyof(keys, w, x & (z - 1), z) >> (64 - bits));
}

static inline std::uint16_t
newentry(std::uint64_t key, const char *w, std::uint16_t next, bool chained)
{
	entries[used] = {key, w, next, {0, 0}, chained};
	return static_cast<std::uint16_t>(used++);
}

/*
 * Counts n words of one byte each, one blank apart from s.text + at, for
 * pan side, by their byte alone: read as any word, the one-digit lines
 * (worst) cost two thirds more.
 */
static void
addbytes(const pan &s, int at, int n, int side)
{
	const auto *text = reinterpret_cast<const unsigned char *>(s.text);

	for (int i = at; i < at + 2 * n; i += 2) {
		std::uint16_t e = direct[text[i]];
		if (e == 0)
			e = direct[text[i]] =
			    newentry(text[i], s.text + i, 0, false);
		entries[e].n[side]++;
	}
}

/*
 * Counts the n words of s for pan side. Returns false once the words
 * passed over on chains, steps, pass limit: a chain that long is bad luck
 * of the seed, never the words' doing.
 */
static bool
addwords(const hashkeys &k, int shift, const pan &s, int n, int side,
         long &steps, long limit)
{
	/* Places rise by two a word at least, so words that span no more
	 * are each of one byte, as the last one is. */
	if (n > 0 && s.word[n - 1] - s.word[0] == 2 * (n - 1) &&
	    s.text[s.word[n - 1] + 1] == '\0') {
		addbytes(s, s.word[0], n, side);
		return true;
	}
	for (int i = 0; i < n; i++) {
		const char *p = wordat(s, i);
		std::uint64_t x = load8(p), z = nulmarks(x), h = x & (z - 1);
		std::uint16_t e;
		if (h <= 0xffff) {
			e = direct[h];
			if (e == 0)
				e = direct[h] = newentry(h, p, 0, false);
		} else {
			std::uint64_t key = keyof(k, p, h, z);
			std::uint16_t *head = &heads[key >> shift];
			for (e = *head; e != 0; e = entries[e].next) {
				if (entries[e].key == key &&
				    (z != 0 ||
				     std::strcmp(entries[e].w, p) == 0))
					break;
				steps++;
			}
			if (e == 0)
				e = *head = newentry(key, p, *head, true);
			if (steps > limit)
				return false;
		}
		entries[e].n[side]++;
	}
	return true;
}

/* An entry, and its word's first eight bytes as keyat makes them. */
struct keyed {
	std::uint64_t key;
	int e;
};

/* The same as a function object, so that the library's loops take it in
 * line. */
constexpr auto inorder = [](const keyed &a, const keyed &b) {
	return keybefore(entries[a.e].w, a.key, entries[b.e].w, b.key);
};

/* The entries whose counts differ: the correct pan's more, the output's
 * more. */
static std::uint16_t lacked[2 * maxwords], surplused[2 * maxwords];

/* A list of more entries than this has its ten least bounded by a sample
 * first; the batch holds as many. */
constexpr int sampled = 1024;
static keyed batch[sampled];

static inline keyed
keyedat(int e)
{
	return {keyat(entries[e].w), e};
}

/* Cuts the n words of the batch down to the ten least, or fewer. */
static int
cutleast(int n)
{
	if (n <= shownweights)
		return n;
	std::nth_element(batch, batch + shownweights - 1, batch + n, inorder);
	return shownweights;
}

/*
 * Puts the ten least words of the n entries of list into s, in byte order.
 * The list's order is the pans', which the input chooses: in falling order
 * every word would be one of the ten least so far. So the tenth least of
 * 256 entries drawn at random bounds them first; about 40 in 1,024 of the
 * others come before it, whatever the order, and those are gathered, and
 * cut to the ten least whenever they fill the batch. Without the bound, two
 * full lines of two-byte words in falling order (longamongtwokattis) cost
 * more than a third more.
 */
static void
keepleast(std::uint16_t *list, int n, surplus &s)
{
	keyed bound = {0, 0};
	int kept = 0;

	if (n > sampled) {
		std::uint64_t x = drawn.a ^ drawn.b;
		for (int j = 0; j < 256; j++) {
			x = splitmix(x);
			auto left = static_cast<std::uint64_t>(n - j);
			std::swap(
			    list[j],
			    list[j + static_cast<int>((x >> 32) * left >> 32)]);
			batch[j] = keyedat(list[j]);
		}
		bound = batch[cutleast(256) - 1];
	}
	for (int i = 0; i < n; i++) {
		keyed k = keyedat(list[i]);
		if (bound.e != 0 && inorder(bound, k))
			continue;
		batch[kept++] = k;
		if (kept == sampled) {
			kept = cutleast(kept);
			bound = batch[shownweights - 1];
		}
	}
	kept = cutleast(kept);
	std::sort(batch, batch + kept, inorder);
	for (int i = 0; i < kept; i++) {
		const entry &x = entries[batch[i].e];
		s.w[i] = x.w;
		s.times[i] = std::abs(x.n[correct] - x.n[output]);
	}
	s.distinct = n;
}

/* Empties a slot of the tables, whose chains start there. */
static inline void
unlink(const entry &x, int shift)
{
	if (x.chained)
		heads[x.key >> shift] = 0;
	else
		direct[x.key] = 0;
}

/* Reads from the counts what each pan has more of, emptying the tables;
 * the entries stay. */
static void
readcounts(tally &d, int shift)
{
	int lacks = 0, surpluses = 0;

	for (int e = 1; e < used; e++) {
		unlink(entries[e], shift);
		int more = entries[e].n[correct] - entries[e].n[output];
		if (more > 0)
			lacked[lacks++] = static_cast<std::uint16_t>(e);
		else if (more < 0)
			surplused[surpluses++] = static_cast<std::uint16_t>(e);
	}
	d.missing.distinct = d.extra.distinct = 0;
	if (lacks > 0)
		keepleast(lacked, lacks, d.missing);
	if (surpluses > 0)
		keepleast(surplused, surpluses, d.extra);
}

/*
 * The output's word where the pans of the last tally d, in byte order,
 * would first differ: before the least word whose counts differ, both hold
 * the same words. If the output has too many of it, there it is; if too
 * few, the output has its next word there, the least of its own after it.
 */
const char *
firstwrong(const tally &d)
{
	const char *lacking = d.missing.distinct > 0 ? d.missing.w[0] : nullptr;
	const char *extra = d.extra.distinct > 0 ? d.extra.w[0] : nullptr;
	const char *next = nullptr;

	if (lacking == nullptr ||
	    (extra != nullptr && std::strcmp(extra, lacking) < 0))
		return extra;
	for (int e = 1; e < used; e++) {
		const char *w = entries[e].w;
		if (entries[e].n[output] > 0 && std::strcmp(w, lacking) > 0 &&
		    (next == nullptr || std::strcmp(w, next) < 0))
			next = w;
	}
	return next;
}

/*
 * Whether the correct pan g and the pan t, of ng and nt words, hold the
 * same words as many times each, with what each lacks of the other in d.
 * The chains' expected length is at most one other word, for any words, so
 * passing over four a word, on average, has a chance of a quarter at most:
 * a count that does draws another seed from this one and counts again. The
 * eighth count, a chance of 4^-7, goes on however long its chains are, as a
 * count with no limit would: no seed can keep a run from ending.
 */
bool
samepans(const pan &g, int ng, const pan &t, int nt, tally &d)
{
	const int shift = 64 - tablebits(ng + nt);

	for (d.counts = 1;; d.counts++) {
		const long limit = d.counts < 8 ? 4L * (ng + nt) : LONG_MAX;
		long steps = 0;
		used = 1;
		if (addwords(keys, shift, g, ng, correct, steps, limit) &&
		    addwords(keys, shift, t, nt, output, steps, limit))
			break;
		for (int e = 1; e < used; e++)
			unlink(entries[e], shift);
		sethash({splitmix(drawn.a), splitmix(drawn.b)});
	}
	readcounts(d, shift);
	return d.missing.distinct == 0 && d.extra.distinct == 0;
}
