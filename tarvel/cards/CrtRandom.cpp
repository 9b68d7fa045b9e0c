// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvel/cards/CrtRandom.h"

namespace {
thread_local std::uint32_t tState = 1;
} // namespace

void CCrtRandom::Seed(unsigned seed) {
    tState = seed;
}

int CCrtRandom::Rand() {
    tState = tState * 214013u + 2531011u;
    return static_cast<int>((tState >> 16) & kMax);
}
