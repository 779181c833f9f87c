/* SPDX-License-Identifier: MIT */
#ifndef MODEL_H
#define MODEL_H

/*
 * An independent statement of the judging rules, kept as plain as can be
 * and apart from the checker's code: the whole file is first turned into
 * its text view, and the first two reads are cut from that.
 */

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace model
{

using words = std::vector<std::string>;

/* The file as text: carriage returns gone, everything from code 26 on. */
inline std::string
textview(const std::string &file)
{
	std::string text;
	for (char c : file) {
		if (c == 26)
			break;
		if (c != '\r')
			text += c;
	}
	return text;
}

/* The words of a line, up to a NUL: runs of bytes between the six
 * whitespace characters. */
inline words
wordsof(const std::string &line)
{
	words w;
	std::string cur;
	for (char c : line.substr(0, line.find('\0')) + ' ') {
		if (c == ' ' || (c >= '\t' && c <= '\r')) {
			if (!cur.empty())
				w.push_back(cur);
			cur.clear();
		} else {
			cur += c;
		}
	}
	return w;
}

/* The first two reads of a file: their words, whether each stopped
 * inside a line that goes on, and what in the file would misjudge right
 * outputs if it were the correct answer. */
struct answer {
	words pan[2];
	bool cut[2];
	bool bom;
	bool nul[2]; /* a weight after a NUL in the read */
	bool cr[2];  /* a carriage return on the line before other text
	                than a line feed */
	int cutoff;  /* the line of a code 26 that weights follow */
};

/* Whether c can be a weight's byte. */
inline bool
wordbyte(char c)
{
	return c != '\0' && c != ' ' && (c < '\t' || c > '\r');
}

/* Marks the lines 1 and 2 on which a run of carriage returns stands
 * before anything but a line feed or the end of the text. */
inline void
lonecrs(const std::string &file, bool cr[2])
{
	int line = 1;
	for (size_t i = 0; i < file.size() && file[i] != 26; i++) {
		if (file[i] == '\n') {
			line++;
		} else if (file[i] == '\r') {
			size_t j = i;
			while (j < file.size() && file[j] == '\r')
				j++;
			bool end = j == file.size() || file[j] == 26;
			if (!end && file[j] != '\n' && line <= 2)
				cr[line - 1] = true;
			i = j - 1;
		}
	}
}

/*
 * The line of the first code 26 if a weight follows it on the rest of its
 * read or, from read 1, on read 2, the reads as they would have been
 * without it, carriage returns dropped; 0 otherwise. Blanks, NULs and more
 * code 26 hide no weight.
 */
inline int
cutoff(const std::string &file)
{
	std::string rest;
	for (char c : file)
		if (c != '\r')
			rest += c;
	size_t at = rest.find('\x1a');
	if (at == std::string::npos)
		return 0;
	rest.erase(at, 1);
	size_t end[2], from = 0;
	for (size_t &e : end) {
		size_t nl = rest.find('\n', from);
		e = std::min({nl == std::string::npos ? rest.size() : nl + 1,
		              from + 32766, rest.size()});
		from = e;
	}
	const bool reached = at < end[1];
	for (size_t i = at; reached && i < end[1]; i++)
		if (wordbyte(rest[i]) && rest[i] != 26)
			return 1 +
			       static_cast<int>(std::count(
			           rest.begin(),
			           rest.begin() + static_cast<long>(at), '\n'));
	return 0;
}

inline answer
reads(const std::string &file)
{
	const std::string text = textview(file);
	answer a{};
	size_t at = 0;

	a.bom = text.rfind("\xef\xbb\xbf", 0) == 0;
	for (int read = 0; read < 2; read++) {
		size_t len = std::min<size_t>(32766, text.size() - at);
		size_t nl = text.find('\n', at);
		if (nl != std::string::npos && nl - at < len)
			len = nl - at + 1;
		std::string line = text.substr(at, len);
		at += len;
		a.cut[read] =
		    len == 32766 && line.back() != '\n' && at < text.size();
		a.pan[read] = wordsof(line);
		size_t nul = line.find('\0');
		a.nul[read] =
		    nul != std::string::npos &&
		    std::any_of(line.begin() + static_cast<std::ptrdiff_t>(nul),
		                line.end(), wordbyte);
	}
	lonecrs(file, a.cr);
	a.cutoff = cutoff(file);
	return a;
}

struct verdict {
	std::string line;
	int status;
	std::string jury;  /* what the judges' front ends say: the line made
	                      safe, or why the correct answer is the jury's
	                      fault */
	words explanation; /* what the jury alone is told of a wrong answer */
};

/* Every byte as printable ASCII: outside '!' to '~', and the backslash,
 * as \\xHH. */
inline std::string
escaped(const std::string &word)
{
	static const char hex[] = "0123456789abcdef";
	std::string s;
	for (char ch : word) {
		auto c = static_cast<unsigned char>(ch);
		if (c >= '!' && c <= '~' && c != '\\')
			s += static_cast<char>(c);
		else
			s += std::string("\\x") + hex[c / 16] + hex[c % 16];
	}
	return s;
}

/* A word in a verdict line: at most its first 64 bytes. */
inline std::string
safe(const std::string &word)
{
	return word.size() > 64 ? escaped(word.substr(0, 64)) + "..."
	                        : escaped(word);
}

/* A weight in an explanation: a long one by its first and last k bytes. */
inline std::string
shown(const std::string &word, size_t k)
{
	if (word.size() <= 2 * k)
		return escaped(word);
	return escaped(word.substr(0, k)) + "..." +
	       escaped(word.substr(word.size() - k));
}

/* The weights of a that b lacks, each once with how many, in order. */
inline std::vector<std::pair<std::string, int>>
lacking(const words &a, const words &b)
{
	std::map<std::string, int> left;
	for (const std::string &w : a)
		left[w]++;
	for (const std::string &w : b)
		if (left.count(w) != 0)
			left[w]--;
	std::vector<std::pair<std::string, int>> items;
	for (const auto &[w, n] : left)
		if (n > 0)
			items.emplace_back(w, n);
	return items;
}

/* What a text counts for in the jury's message: CMS doubles each '%'. */
inline size_t
measure(const std::string &s)
{
	return s.size() +
	       static_cast<size_t>(std::count(s.begin(), s.end(), '%'));
}

/* A list of weights after its label: whole if it fits in room, and else
 * as many of its first ten as fit with the ending that follows them, each
 * long one by its first and last 32 bytes, or 16, 8 or 4 where those would
 * not fit. */
inline std::string
fitted(const std::vector<std::pair<std::string, int>> &items, size_t room,
       bool whole = true)
{
	if (whole) {
		std::string all = fitted(items, SIZE_MAX, false);
		if (measure(all) <= room)
			return all;
	}
	auto ending = [&](size_t shown) {
		if (shown == items.size())
			return std::string();
		return (shown > 0 ? ", ... and " : "... and ") +
		       std::to_string(items.size() - shown) + " more";
	};
	std::string s;
	size_t i = 0;
	for (; i < items.size() && i < 10; i++) {
		const auto &[w, n] = items[i];
		std::string item;
		for (size_t k = 32; k >= 4; k /= 2) {
			item = (i > 0 ? ", " : "") + shown(w, k) +
			       (n > 1 ? " (x" + std::to_string(n) + ")" : "");
			if (measure(s + item + ending(i + 1)) <= room)
				break;
			item.clear();
		}
		if (item.empty())
			break;
		s += item;
	}
	return s + ending(i);
}

/*
 * The jury's lines after a verdict line: one for each pan that differs, its
 * counts and then what it misses and has too many of, and one for a cut
 * output line, each ending in a full stop. Each line counts for CMS's
 * 15-byte lead, its text with each '%' twice, and its line end, and the
 * message, the verdict line as it is, stays within 2,000: whole if it fits;
 * else the counts and the note always, and each list at least its ending
 * alone (or its whole, if less), the room left shared so that each list
 * gets what its whole needs more, up to an even share of what is left; and
 * then what the lists leave goes to those not shown whole, in order.
 */
inline words
explain(const answer &g, const answer &t, const std::string &verdict)
{
	using items = std::vector<std::pair<std::string, int>>;
	struct line {
		std::string head;
		std::string label[2];
		items list[2];
		std::string shown[2];
	};
	std::vector<line> lines;
	for (int p = 0; p < 2; p++) {
		words a = g.pan[p], b = t.pan[p];
		std::sort(a.begin(), a.end());
		std::sort(b.begin(), b.end());
		if (a == b)
			continue;
		lines.push_back({"pan " + std::to_string(p + 1) + ": " +
		                     std::to_string(a.size()) + " expected, " +
		                     std::to_string(b.size()) + " found",
		                 {"; missing: ", "; extra: "},
		                 {lacking(a, b), lacking(b, a)},
		                 {}});
	}
	const std::string longer =
	    " is longer than one read (32,766 characters): ";
	std::string note;
	if (t.cut[0])
		note = "output line 1" + longer +
		       "its tail was judged as pan 2, and line 2 was not read.";
	else if (t.cut[1])
		note = "output line 2" + longer + "its tail was not read.";

	size_t fixed = verdict.size() + 1, whole = 0;
	std::vector<size_t *> need, got;
	std::vector<size_t> least, all, room;
	std::vector<std::pair<line *, int>> at;
	for (line &l : lines) {
		fixed += 15 + measure(l.head + ".") + 1;
		for (int k = 0; k < 2; k++) {
			if (l.list[k].empty())
				continue;
			fixed += l.label[k].size();
			size_t a = measure(fitted(l.list[k], SIZE_MAX));
			size_t e = measure(fitted(l.list[k], 0));
			all.push_back(a);
			least.push_back(std::min(a, e));
			at.emplace_back(&l, k);
			whole += a;
		}
	}
	if (!note.empty())
		fixed += 15 + note.size() + 1;
	size_t n = all.size(), left = 0;
	room.assign(n, 0);
	if (fixed + whole <= 2000) {
		room = all;
	} else {
		size_t sum = fixed;
		for (size_t i = 0; i < n; i++)
			sum += least[i];
		left = sum < 2000 ? 2000 - sum : 0;
		std::vector<bool> given(n);
		size_t wanting = 0;
		for (size_t i = 0; i < n; i++) {
			room[i] = least[i];
			given[i] = all[i] == least[i];
			wanting += !given[i];
		}
		for (bool again = true; again && wanting > 0;) {
			again = false;
			size_t even = left / wanting;
			for (size_t i = 0; i < n; i++)
				if (!given[i] && all[i] - least[i] <= even) {
					room[i] = all[i];
					left -= all[i] - least[i];
					given[i] = true;
					wanting--;
					again = true;
				}
		}
		for (size_t i = 0; i < n && wanting > 0; i++)
			if (!given[i]) {
				size_t share = left / wanting--;
				room[i] = least[i] + share;
				left -= share;
			}
	}
	size_t unused = 0;
	std::vector<std::string> text(n);
	for (size_t i = 0; i < n; i++) {
		text[i] = fitted(at[i].first->list[at[i].second], room[i]);
		unused += room[i] - measure(text[i]);
	}
	for (size_t i = 0; i < n && unused > 0; i++)
		if (room[i] < all[i]) {
			size_t had = measure(text[i]);
			text[i] = fitted(at[i].first->list[at[i].second],
			                 had + unused);
			unused = had + unused - measure(text[i]);
		}
	for (size_t i = 0; i < n; i++)
		at[i].first->shown[at[i].second] = text[i];

	words out;
	for (const line &l : lines) {
		std::string s = l.head;
		for (int k = 0; k < 2; k++)
			if (!l.list[k].empty())
				s += l.label[k] + l.shown[k];
		out.push_back(s + ".");
	}
	if (!note.empty())
		out.push_back(note);
	return out;
}

/* Why the front ends refuse a correct answer, or nothing. */
inline std::string
flaw(const answer &g)
{
	if (g.bom)
		return "correct answer: starts with a UTF-8 byte order mark";
	for (int p = 0; p < 2; p++)
		if (g.cut[p])
			return "correct answer: line " + std::to_string(p + 1) +
			       " is longer than one read (32,766 characters)";
	for (int p = 0; p < 2; p++)
		if (g.nul[p])
			return "correct answer: weights follow a NUL byte on "
			       "line " +
			       std::to_string(p + 1);
	for (int p = 0; p < 2; p++)
		if (g.cr[p])
			return "correct answer: a carriage return on line " +
			       std::to_string(p + 1) + " is not a line end";
	if (g.cutoff != 0)
		return "correct answer: weights follow a character of code 26 "
		       "on line " +
		       std::to_string(g.cutoff);
	return "";
}

inline verdict
judge(const std::string &correct, const std::string &test)
{
	const answer g = reads(correct), t = reads(test);
	words g1 = g.pan[0], g2 = g.pan[1], t1 = t.pan[0], t2 = t.pan[1];
	const std::string e = "<VERIFICATOR> EROARE: ";
	const std::string jury = flaw(g);

	const std::string c1 = e + "Numar diferit de greutati pe primul taler";
	const std::string c2 =
	    e + "Numar diferit de greutati pe al doilea taler";
	const std::string w2 = e + "Greutate incorecta pe al doilea taler";
	const std::string w1 = " -- Greutate incorecta pe primul taler";
	const std::string ok = "<VERIFICATOR> CORECT!";
	auto wrong = [&](const std::string &line, const std::string &sl) {
		return verdict{line, 1, jury.empty() ? sl : jury,
		               jury.empty() ? explain(g, t, sl) : words{}};
	};

	if (g1.size() != t1.size())
		return wrong(c1, c1);
	if (g2.size() != t2.size())
		return wrong(c2, c2);
	for (words *w : {&g1, &g2, &t1, &t2})
		std::sort(w->begin(), w->end());
	auto d1 = std::mismatch(g1.begin(), g1.end(), t1.begin());
	if (d1.first != g1.end())
		return wrong(e + *d1.second + w1, e + safe(*d1.second) + w1);
	if (g2 != t2)
		return wrong(w2, w2);
	return {ok, 0, jury.empty() ? ok : jury, {}};
}

} // namespace model

#endif
