#include <unistd.h>

#include "pancheck.h"

pan good1, good2, test1, test2;
std::int16_t ng1, ng2, nt1, nt2;

/* Reads the two pans of an answer and closes it; false if it cannot be
 * read, so that a failed read never passes for a file that ended early. */
static bool
readanswer(int fd, pan &a, std::int16_t &na, pan &b, std::int16_t &nb)
{
	static textfile f;

	if (fd < 0)
		return false;
	textopen(f, fd);
	na = parseline(f, a);
	nb = parseline(f, b);
	textclose(f);
	return !f.failed;
}

/*
 * Judges the test output against the correct answer: both are read, then
 * the counts, then the sorted weights, first pan before second. A file
 * that could not be opened comes as -1; both files are closed.
 */
judgement
judge(int goodfd, int testfd)
{
	if (!readanswer(goodfd, good1, ng1, good2, ng2)) {
		if (testfd >= 0)
			close(testfd);
		return {badgood, nullptr};
	}
	if (!readanswer(testfd, test1, nt1, test2, nt2))
		return {badtest, nullptr};

	if (nt1 != ng1)
		return {count1, nullptr};
	if (nt2 != ng2)
		return {count2, nullptr};
	sortpan(good1, ng1);
	sortpan(good2, ng2);
	sortpan(test1, nt1);
	sortpan(test2, nt2);
	for (int i = 0; i < ng1; i++)
		if (mycmp(good1.word[i], test1.word[i]) != 0)
			return {content1, test1.word[i]};
	for (int i = 0; i < ng2; i++)
		if (mycmp(good2.word[i], test2.word[i]) != 0)
			return {content2, nullptr};
	return {right, nullptr};
}
