#include "pancheck.h"

/* The file ends its text at this character, as a text-mode read does. */
constexpr int textend = 26;

static bool
isspc(char c)
{
	return c == ' ' || (c >= '\t' && c <= '\r');
}

/*
 * Reads the next line of f as text into buf: carriage returns are dropped,
 * and the read stops after a line feed, after linemax characters or where
 * the text ends.
 */
static void
readtext(std::FILE *f, char *buf)
{
	int len = 0;
	int c;

	while (len < linemax && (c = std::getc(f)) != EOF) {
		if (c == '\r')
			continue;
		if (c == textend) {
			/* Put it back, so that every later read ends here too.
			 */
			std::ungetc(c, f);
			break;
		}
		buf[len++] = static_cast<char>(c);
		if (c == '\n')
			break;
	}
	buf[len] = '\0';
}

std::int16_t
parseline(std::FILE *f, pan &s)
{
	char buf[linemax + 1];
	const char *bufstart = buf;
	std::int16_t n = 0;

	readtext(f, buf);
	s.clear();
	for (;;) {
		while (isspc(*bufstart))
			bufstart++;
		if (*bufstart == '\0')
			break;
		const char *end = bufstart;
		while (*end != '\0' && !isspc(*end))
			end++;
		s.emplace_back(bufstart, end);
		n++;
		bufstart = end;
	}
	return n;
}
