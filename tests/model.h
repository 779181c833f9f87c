#ifndef MODEL_H
#define MODEL_H

/*
 * An independent statement of the judging rules, kept as plain as can be
 * and apart from the checker's code: the whole file is first turned into
 * its text view, and the first two reads are cut from that.
 */

#include <algorithm>
#include <string>
#include <utility>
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

/* The words of the file's first two reads. */
inline std::pair<words, words>
pans(const std::string &file)
{
	const std::string text = textview(file);
	std::vector<words> got;
	size_t at = 0;

	for (int read = 0; read < 2; read++) {
		size_t len = std::min<size_t>(32766, text.size() - at);
		size_t nl = text.find('\n', at);
		if (nl != std::string::npos && nl - at < len)
			len = nl - at + 1;
		std::string line = text.substr(at, len);
		at += len;
		line = line.substr(0, line.find('\0'));

		words w;
		std::string cur;
		for (char c : line + ' ') {
			if (c == ' ' || (c >= '\t' && c <= '\r')) {
				if (!cur.empty())
					w.push_back(cur);
				cur.clear();
			} else {
				cur += c;
			}
		}
		got.push_back(w);
	}
	return {got[0], got[1]};
}

struct verdict {
	std::string line;
	int status;
	std::string safeline; /* as the judges' front ends show it */
};

/* A word as printable ASCII: at most its first 64 bytes, each outside
 * '!' to '~', and the backslash, as \\xHH. */
inline std::string
safe(const std::string &word)
{
	static const char hex[] = "0123456789abcdef";
	std::string s;
	for (size_t i = 0; i < word.size() && i < 64; i++) {
		auto c = static_cast<unsigned char>(word[i]);
		if (c >= '!' && c <= '~' && c != '\\')
			s += static_cast<char>(c);
		else
			s += std::string("\\x") + hex[c / 16] + hex[c % 16];
	}
	return word.size() > 64 ? s + "..." : s;
}

inline verdict
judge(const std::string &correct, const std::string &test)
{
	auto [g1, g2] = pans(correct);
	auto [t1, t2] = pans(test);
	const std::string e = "<VERIFICATOR> EROARE: ";

	const std::string c1 = e + "Numar diferit de greutati pe primul taler";
	const std::string c2 =
	    e + "Numar diferit de greutati pe al doilea taler";
	const std::string w2 = e + "Greutate incorecta pe al doilea taler";
	const std::string w1 = " -- Greutate incorecta pe primul taler";
	const std::string ok = "<VERIFICATOR> CORECT!";

	if (g1.size() != t1.size())
		return {c1, 1, c1};
	if (g2.size() != t2.size())
		return {c2, 1, c2};
	for (words *w : {&g1, &g2, &t1, &t2})
		std::sort(w->begin(), w->end());
	auto d1 = std::mismatch(g1.begin(), g1.end(), t1.begin());
	if (d1.first != g1.end())
		return {e + *d1.second + w1, 1, e + safe(*d1.second) + w1};
	if (g2 != t2)
		return {w2, 1, w2};
	return {ok, 0, ok};
}

} // namespace model

#endif
