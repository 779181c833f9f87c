#include "pancheck.h"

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

/* A judge shows this many bytes of the test output's word at most. */
constexpr int shownbytes = 64;

/* Adds the word as printable ASCII: other bytes, and the backslash, as
 * \xHH, and only its first bytes. */
static void
addsafe(outline &o, const char *word)
{
	static const char hex[] = "0123456789abcdef";
	const auto *p = reinterpret_cast<const unsigned char *>(word);
	int i = 0;

	for (; p[i] != '\0' && i < shownbytes; i++) {
		unsigned c = p[i];
		if (c > 0x20 && c < 0x7f && c != '\\') {
			char b = static_cast<char>(c);
			addn(o, &b, 1);
		} else {
			const char e[] = {'\\', 'x', hex[c >> 4], hex[c & 15]};
			addn(o, e, sizeof e);
		}
	}
	if (p[i] != '\0')
		add(o, "...");
}

/*
 * Adds the verdict line, without its line end, as pancheck prints it; with
 * safe set, in the form every judge can show.
 */
void
addverdict(outline &o, const judgement &j, bool safe)
{
	if (j.v == right) {
		add(o, "<VERIFICATOR> CORECT!");
		return;
	}
	add(o, "<VERIFICATOR> EROARE: ");
	if (j.v == content1) {
		if (safe)
			addsafe(o, j.word);
		else
			add(o, j.word);
	}
	add(o, messages[j.v]);
}
