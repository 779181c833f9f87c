#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "pancheck.h"

enum { right = 0, wrong = 1 };

pan good1, good2, test1, test2;
std::int16_t ng1, ng2, nt1, nt2;

[[noreturn]] static void
usage(const char *name)
{
	std::printf("Mode d'emploi: %s <CORRECT.OUT> <TEST.OUT>\n", name);
	std::exit(wrong);
}

[[noreturn]] static void
error(const char *s)
{
	std::printf("<VERIFICATOR> EROARE: %s\n", s);
	std::exit(wrong);
}

static int
mycmp(const std::string &a, const std::string &b)
{
	return std::strcmp(a.c_str(), b.c_str());
}

static void
sortpan(pan &s)
{
	std::sort(s.begin(), s.end(),
	          [](const std::string &a, const std::string &b) {
		          return mycmp(a, b) < 0;
	          });
}

static std::FILE *
openanswer(const char *path, const char *fault)
{
	std::FILE *f = std::fopen(path, "rb");

	if (f == nullptr)
		error(fault);
	return f;
}

/* A read that failed must not pass for a file that ended early. */
static void
closeanswer(std::FILE *f, const char *fault)
{
	bool failed = std::ferror(f) != 0;

	std::fclose(f);
	if (failed)
		error(fault);
}

static void
judge()
{
	if (nt1 != ng1)
		error("Numar diferit de greutati pe primul taler");
	if (nt2 != ng2)
		error("Numar diferit de greutati pe al doilea taler");
	sortpan(good1);
	sortpan(good2);
	sortpan(test1);
	sortpan(test2);
	for (int i = 0; i < ng1; i++) {
		if (mycmp(good1[i], test1[i]) != 0) {
			std::string m = test1[i];
			m += " -- Greutate incorecta pe primul taler";
			error(m.c_str());
		}
	}
	for (int i = 0; i < ng2; i++) {
		if (mycmp(good2[i], test2[i]) != 0)
			error("Greutate incorecta pe al doilea taler");
	}
}

int
main(int argc, char *argv[])
{
	const char *badgood = "Nu se poate citi fisierul cu raspunsul corect";
	const char *badtest = "Nu se poate citi fisierul de iesire testat";
	std::FILE *f;

	if (argc != 3)
		usage(argc > 0 && argv[0] != nullptr ? argv[0] : "");

	try {
		f = openanswer(argv[1], badgood);
		ng1 = parseline(f, good1);
		ng2 = parseline(f, good2);
		closeanswer(f, badgood);

		f = openanswer(argv[2], badtest);
		nt1 = parseline(f, test1);
		nt2 = parseline(f, test2);
		closeanswer(f, badtest);

		judge();
	} catch (const std::bad_alloc &) {
		error("Memorie insuficienta");
	}

	if (std::puts("<VERIFICATOR> CORECT!") == EOF ||
	    std::fflush(stdout) == EOF)
		return wrong;
	return right;
}
