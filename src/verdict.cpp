/* SPDX-License-Identifier: MIT */
#include <cstring>

#include "message.h"

/* The messages after the tag, in the order of the verdicts. */
static const char *const messages[] = {
    "",
    "Nu se poate citi fisierul cu raspunsul corect",
    "Nu se poate citi fisierul de iesire testat",
    "Numar diferit de greutati pe primul taler",
    "Numar diferit de greutati pe al doilea taler",
    " -- Greutate incorecta pe primul taler",
    "Greutate incorecta pe al doilea taler",
};

/* What is wrong with a correct answer, in the order of the flaws. */
static const char *const flaws[] = {
    "",
    "correct answer: starts with a UTF-8 byte order mark",
    "correct answer: line 1 is longer than one read (32,766 characters)",
    "correct answer: line 2 is longer than one read (32,766 characters)",
    "correct answer: weights follow a NUL byte on line 1",
    "correct answer: weights follow a NUL byte on line 2",
    "correct answer: a carriage return on line 1 is not a line end",
    "correct answer: a carriage return on line 2 is not a line end",
    "correct answer: weights follow a character of code 26 on line 1",
    "correct answer: weights follow a character of code 26 on line 2",
};

/* A judge shows this many bytes of the test output's word at most. */
constexpr std::size_t shownbytes = 64;

/* Adds n bytes as printable ASCII: other bytes, and the backslash, as
 * \xHH. */
void
addsafe(outline &o, const char *s, std::size_t n)
{
	static const char hex[] = "0123456789abcdef";
	const auto *p = reinterpret_cast<const unsigned char *>(s);

	for (std::size_t i = 0; i < n; i++) {
		unsigned c = p[i];
		if (plainbyte(p[i])) {
			char b = static_cast<char>(c);
			addn(o, &b, 1);
		} else {
			const char e[] = {'\\', 'x', hex[c >> 4], hex[c & 15]};
			addn(o, e, sizeof e);
		}
	}
}

/*
 * Adds the verdict line, without its line end, as pancheck prints it; with
 * safe set, in the form every judge can show, only the word's first bytes.
 */
void
addverdict(outline &o, const judgement &j, bool safe)
{
	if (j.v == badform) {
		add(o, flaws[j.f]);
		return;
	}
	if (j.v == right) {
		add(o, "<VERIFICATOR> CORECT!");
		return;
	}
	add(o, "<VERIFICATOR> EROARE: ");
	if (j.v == content1) {
		std::size_t n = std::strlen(j.word);
		if (!safe)
			addn(o, j.word, n);
		else if (n <= shownbytes)
			addsafe(o, j.word, n);
		else {
			addsafe(o, j.word, shownbytes);
			add(o, "...");
		}
	}
	add(o, messages[j.v]);
}
