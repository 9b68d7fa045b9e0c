// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// The C runtime's linear congruential generator: state = state * 214013 + 2531011 (mod 2^32),
// each draw is bits 16..30 of the new state, 0 to 32767. Every thread has its own state,
// starting at 1 as the runtime's does, so a shuffle on a worker thread never disturbs another.
class CCrtRandom {
public:
    static constexpr int kMax = 32767;

    static void Seed(unsigned seed);
    static int Rand();
};
