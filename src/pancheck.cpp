/*
 * Compares a tested answer with a correct one: two lines are read from each file, one for each
 * pan, and a pan matches when both hold the same words, repeats counted, in whatever order. Word
 * counts are compared first, then the sorted words place by place. The first check that fails
 * prints its verdict and exits, so later checks rely on the earlier ones.
 */
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string_view>

#include <unistd.h>

#include "pancheck.h"

enum { right = 0, wrong = 1 };

pan good1, good2, test1, test2;
std::int16_t ng1, ng2, nt1, nt2;

/* Writes one verdict line; false if any of it could not be written. */
static bool
say(std::initializer_list<std::string_view> parts)
{
	for (std::string_view p : parts) {
		while (!p.empty()) {
			ssize_t n = write(STDOUT_FILENO, p.data(), p.size());
			if (n < 0 && errno == EINTR)
				continue;
			// A write of nothing counts as a failure too, or the loop could spin for ever.
			if (n <= 0)
				return false;
			p.remove_prefix(static_cast<size_t>(n));
		}
	}
	return true;
}

[[noreturn]] static void
usage(const char *name)
{
	say({"Mode d'emploi: ", name, " <CORRECT.OUT> <TEST.OUT>\n"});
	std::exit(wrong);
}

[[noreturn]] static void
error(const char *s)
{
	say({"<VERIFICATOR> EROARE: ", s, "\n"});
	std::exit(wrong);
}

/* Byte order, as strcmp gives it, but inline: a sort calls it often. */
static int
mycmp(const char *a, const char *b)
{
	const auto *p = reinterpret_cast<const unsigned char *>(a);
	const auto *q = reinterpret_cast<const unsigned char *>(b);

	while (*p != '\0' && *p == *q) {
		p++;
		q++;
	}
	// Where one word begins the other, its NUL decides: "1" against "10" gives 0 - 48, so "1"
	// comes first.
	return *p - *q;
}

static void
sortpan(pan &s, int n)
{
	std::sort(s.word, s.word + n,
	          [](const char *a, const char *b) { return mycmp(a, b) < 0; });
}

static void
readanswer(textfile &f, const char *path, pan &a, std::int16_t &na, pan &b,
           std::int16_t &nb, const char *fault)
{
	if (!textopen(f, path))
		error(fault);
	na = parseline(f, a);
	nb = parseline(f, b);
	textclose(f);
	/* A read that failed must not pass for a file that ended early. */
	if (f.failed)
		error(fault);
}

/* Reports a wrong first-pan word; no word is longer than a read. */
[[noreturn]] static void
badword(const char *word)
{
	static const char tail[] = " -- Greutate incorecta pe primul taler";
	static char m[linemax + sizeof tail];

	char *end = std::copy_n(word, std::strlen(word), m);
	// The size of tail counts its NUL, which ends the message.
	std::copy_n(tail, sizeof tail, end);
	error(m);
}

int
main(int argc, char *argv[])
{
	static textfile f;

	if (argc != 3)
		usage(argc > 0 && argv[0] != nullptr ? argv[0] : "");

	readanswer(f, argv[1], good1, ng1, good2, ng2,
	           "Nu se poate citi fisierul cu raspunsul corect");
	readanswer(f, argv[2], test1, nt1, test2, nt2,
	           "Nu se poate citi fisierul de iesire testat");

	if (nt1 != ng1)
		error("Numar diferit de greutati pe primul taler");
	if (nt2 != ng2)
		error("Numar diferit de greutati pe al doilea taler");
	sortpan(good1, ng1);
	sortpan(good2, ng2);
	sortpan(test1, nt1);
	sortpan(test2, nt2);
	// The counts are equal by now, so one index serves both pans. Words are compared as text: "01"
	// does not match "1".
	for (int i = 0; i < ng1; i++)
		if (mycmp(good1.word[i], test1.word[i]) != 0)
			badword(test1.word[i]);
	for (int i = 0; i < ng2; i++)
		if (mycmp(good2.word[i], test2.word[i]) != 0)
			error("Greutate incorecta pe al doilea taler");

	// A verdict that could not be written in full must not exit as right.
	return say({"<VERIFICATOR> CORECT!\n"}) ? right : wrong;
}
