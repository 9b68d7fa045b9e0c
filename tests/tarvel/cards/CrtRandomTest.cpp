// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvel/cards/CrtRandom.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

std::vector<int> Draw(int n) {
    std::vector<int> v;
    for (int i = 0; i < n; ++i)
        v.push_back(CCrtRandom::Rand());
    return v;
}

// By hand: 1 * 214013 + 2531011 = 2745024, >> 16 = 41; and so on modulo 2^32.
const std::vector<int> kSeedOne = {41, 18467, 6334, 26500, 19169};

TEST(CrtRandomTest, SeedOneGivesTheRuntimeSequence) {
    CCrtRandom::Seed(1);
    EXPECT_EQ(Draw(5), kSeedOne);
    CCrtRandom::Seed(1);
    EXPECT_EQ(Draw(5), kSeedOne) << "reseeding restarts the sequence";
}

TEST(CrtRandomTest, LargeSeedWrapsAndKeepsFifteenBits) {
    // (2^32 - 1) * 214013 + 2531011 = 2531011 - 214013 = 2316998 (mod 2^32), >> 16 = 35.
    CCrtRandom::Seed(0xFFFFFFFFu);
    EXPECT_EQ(CCrtRandom::Rand(), 35);
}

TEST(CrtRandomTest, EveryThreadStartsFromItsOwnState) {
    CCrtRandom::Seed(12345);
    CCrtRandom::Rand();
    std::vector<int> other;
    std::thread t([&] { other = Draw(5); });
    t.join();
    EXPECT_EQ(other, kSeedOne) << "a fresh thread starts at 1, untouched by this thread's seed";
}

} // namespace
