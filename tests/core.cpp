/* SPDX-License-Identifier: MIT */
#include "core.h"

#include <algorithm>

#include "crowd.h"
#include "judge.h"
#include "message.h"
#include "tally.h"

// Judges two files under a chosen seed, writing the verdict line and then the jury's text through
// one buffer, and makes words that crowd one slot.
judgedhere
judgehere(const std::string &correct, const std::string &test, std::uint64_t a,
          std::uint64_t b)
{
	static outline o;
	judgement j = judge(correct.c_str(), test.c_str(), seed{a, b});
	judgedhere h;

	// The static buffer still holds the last call's length.
	o.len = 0;
	addverdict(o, j, false);
	h.line.assign(o.text, o.len);
	o.len = 0;
	j = refuseflawed(j);
	addverdict(o, j, true);
	add(o, "\n");
	addexplanation(o, j, "");
	h.jury.assign(o.text, o.len);
	// Stays 1 when neither pan has a tally.
	h.counts = 1;
	for (const tally *d : {j.told1, j.told2})
		if (d != nullptr)
			h.counts = std::max(h.counts, d->counts);
	return h;
}

std::vector<std::string>
crowdunder(std::uint64_t a, std::uint64_t b, int n, size_t count, size_t len)
{
	int bits = tablebits(n);
	// At 12 bits the slot is 4096 / 3 = 1365.
	return crowd(seed{a, b}, bits, (1 << bits) / 3, count, len);
}
