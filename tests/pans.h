/* SPDX-License-Identifier: MIT */
#ifndef PANS_H
#define PANS_H

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "compare.h"

using words = std::vector<std::string>;

/* Lays the words out in a pan as a read would: each ends in a NUL, and
 * the list holds where each begins, in line order. */
inline void
layout(pan &s, const words &w)
{
	char *at = s.text;
	size_t chars = 0;
	for (const std::string &x : w)
		chars += x.size() + 1;
	EXPECT_LE(chars, linemax + 1U) << "more than one read holds";
	for (size_t i = 0; i < w.size(); i++) {
		std::memcpy(at, w[i].c_str(), w[i].size() + 1);
		s.word[i] = static_cast<std::uint16_t>(at - s.text);
		at += w[i].size() + 1;
	}
	s.sorted = false;
	s.keyed = false;
}

#endif
