/* SPDX-License-Identifier: MIT */
#include "core.h"

/* What a byte is to the words of a line. */
enum { inword, blank, lineend };

struct bytekinds {
	unsigned char of[256];
};

static constexpr bytekinds kinds = [] {
	bytekinds t{};
	for (const char *c = " \t\n\v\f\r"; *c != '\0'; c++)
		t.of[static_cast<unsigned char>(*c)] = blank;
	t.of[0] = lineend;
	return t;
}();

std::int16_t
parseline(textfile &f, pan &s)
{
	auto *p = reinterpret_cast<unsigned char *>(s.text);
	const char **w = s.word;

	s.cut = textline(f, s.text);
	for (;;) {
		while (kinds.of[*p] == blank)
			p++;
		if (*p == '\0')
			break;
		*w++ = reinterpret_cast<char *>(p);
		do
			p++;
		while (kinds.of[*p] == inword);
		if (*p == '\0')
			break;
		*p++ = '\0';
	}
	return static_cast<std::int16_t>(w - s.word);
}
