/* SPDX-License-Identifier: MIT */
/*
 * Hands arbitrary bytes to the reader as a file and checks what must hold
 * for any file: the words are non-empty runs without whitespace or NUL,
 * inside the pan's text and in line order, no read takes more than linemax
 * characters, the first two reads give what the model gives (their words,
 * and whether each cut its line), the tally of each pan read against none
 * finds its distinct words, their counts and the least of them as a sort
 * does, and the plain scan takes the words the wide one takes.
 */

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include <sys/mman.h>
#include <unistd.h>

#include "model.h"
#include "tally.h"
#include "word8.h"

namespace
{

void
check(bool ok)
{
	if (!ok)
		std::abort();
}

bool
isspc(char c)
{
	return std::strchr(" \t\n\v\f\r", c) != nullptr;
}

model::words
checkedread(textfile &f, pan &s)
{
	std::int16_t n = parseline(f, s);
	model::words got;
	size_t taken = 0;

	check(n >= 0 && n <= maxwords);
	for (int i = 0; i < n; i++) {
		const char *w = wordat(s, i);
		size_t len = std::strlen(w);
		check(len > 0);
		check(w >= s.text && w + len <= s.text + linemax);
		check(i == 0 || w > wordat(s, i - 1));
		for (size_t k = 0; k < len; k++)
			check(!isspc(w[k]));
		taken += len + (i > 0 ? 1 : 0);
		got.emplace_back(w, len);
	}
	check(taken <= linemax);
	static pan none;
	static tally d;
	std::map<std::string, int> counted;
	for (const std::string &w : got)
		counted[w]++;
	sethash({0x9e3779b97f4a7c15ULL, taken});
	check(samepans(s, n, none, 0, d) == (n == 0));
	check(d.missing.distinct == static_cast<int>(counted.size()));
	check(d.extra.distinct == 0);
	auto at = counted.begin();
	for (int i = 0; i < d.missing.distinct && i < shownweights; i++, at++)
		check(d.missing.w[i] == at->first &&
		      d.missing.times[i] == at->second);
	return got;
}

/* The plain scan and, where there is one, the wide scan take the same
 * words from the first bytes of the input, as if they were a line. */
void
checkscans(const std::uint8_t *data, std::size_t size)
{
	static pan plain, wide;
	std::size_t len = std::min<std::size_t>(size, linemax);
	const void *nul = std::memchr(data, 0, len);
	if (nul != nullptr)
		len = static_cast<std::size_t>(
		    static_cast<const std::uint8_t *>(nul) - data);
	std::memcpy(plain.text, data, len);
	plain.text[len] = '\0';
	std::memcpy(wide.text, plain.text, len + 1);
	int n = scanline8(plain, static_cast<int>(len));
#ifdef __SSE2__
	check(scanline16(wide, static_cast<int>(len)) == n);
#else
	check(scanline(wide, static_cast<int>(len)) == n);
#endif
	for (int i = 0; i < n; i++)
		check(std::strcmp(wordat(plain, i), wordat(wide, i)) == 0);
}

} // namespace

extern "C" int
LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
	static const int fd = memfd_create("parseline_fuzz", 0);
	static const std::string path = "/proc/self/fd/" + std::to_string(fd);
	static textfile f;
	static pan s;

	checkscans(data, size);
	check(fd >= 0);
	check(ftruncate(fd, 0) == 0);
	check(pwrite(fd, data, size, 0) == static_cast<ssize_t>(size));
	int in = openfile(path.c_str());
	check(in >= 0);
	textopen(f, in);

	model::answer want = model::reads(
	    std::string(reinterpret_cast<const char *>(data), size));
	check(checkedread(f, s) == want.pan[0]);
	check(s.cut == want.cut[0]);
	check(checkedread(f, s) == want.pan[1]);
	check(s.cut == want.cut[1]);
	checkedread(f, s);
	textclose(f);
	check(!f.failed);
	return 0;
}
