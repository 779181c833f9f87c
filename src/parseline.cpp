#include "pancheck.h"

static bool
isspc(char c)
{
	return c == ' ' || (c >= '\t' && c <= '\r');
}

std::int16_t
parseline(textfile &f, pan &s)
{
	char *bufstart = s.text;
	std::int16_t n = 0;

	textline(f, s.text);
	for (;;) {
		while (isspc(*bufstart))
			bufstart++;
		if (*bufstart == '\0')
			break;
		s.word[n++] = bufstart;
		while (*bufstart != '\0' && !isspc(*bufstart))
			bufstart++;
		if (*bufstart == '\0')
			break;
		*bufstart++ = '\0';
	}
	return n;
}
