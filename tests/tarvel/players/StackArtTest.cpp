// SPDX-License-Identifier: GPL-3.0-or-later
// Which stack each amount shows, read off the generated art: the shapes are drawn at build time
// with the pictures, so these tests live where the art is built.
#include "tarvel/players/BankPlayer.h"
#include "tests/tarvel/players/MoneyTesting.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

using platform::Rect;
using platform::Region;

namespace {

// What an amount's stack shows, read off the shape the amount is given: the shape covers
// exactly the coins and bags seen.
struct Pile {
    int width;
    int height;
    int area;
};

Pile PileOf(int money) {
    const std::optional<Region> shape = Shape(CBankPlayer::ArtFor(money).shape);
    if (!shape)
        return {};
    int area = 0;
    for (const Rect& r : shape->Rects())
        area += r.Width() * r.Height();
    const Rect bounds = shape->Bounds();
    return {bounds.Width(), bounds.Height(), area};
}

// Up to 100 one stack grows by a coin for every 10: as wide as the one coin of 10, and taller
// by the same step each time (a coin is no whole number of pixels thick).
TEST(StackArtTest, UpToAHundredEachTenIsOneCoinMoreOnOneStack) {
    const Pile coin = PileOf(10);
    const double step = (PileOf(100).height - coin.height) / 9.0;
    ASSERT_GT(coin.width, 0);
    ASSERT_GT(step, 1.0);
    for (int money = 20; money <= 100; money += 10) {
        const Pile pile = PileOf(money);
        EXPECT_NEAR(pile.width, coin.width, 1) << money;
        EXPECT_GT(pile.height, PileOf(money - 10).height) << money;
        EXPECT_NEAR(pile.height - coin.height, (money / 10 - 1) * step, 1.0) << money;
    }
}

// From 110 to 400 every hundred begun is one stack more beside the full ones: as many stacks
// wide, at least as tall as the full stack of 100.
TEST(StackArtTest, UpToFourHundredEachHundredBegunIsOneStackMore) {
    const Pile oneStack = PileOf(100);
    const int stackStep = PileOf(110).width - oneStack.width;
    ASSERT_GT(stackStep, 0);
    for (int money = 110; money <= 400; money += 10) {
        const Pile pile = PileOf(money);
        const int stacks = (money + 99) / 100;
        const double seen = 1.0 + double(pile.width - oneStack.width) / stackStep;
        EXPECT_EQ(std::lround(seen), stacks) << money;
        EXPECT_GE(pile.height, oneStack.height) << money;
    }
}

// Past 400 the bags come in: every pile is larger than one stack, none much smaller than the
// pile of 10 less (a bag may hide a few coins), and 1200 is the largest. A picture stands for
// one run of amounts and never comes back for a larger one.
TEST(StackArtTest, LargerAmountsNeverShowASmallerPile) {
    const int hundred = PileOf(100).area;
    std::vector<unsigned> seen;
    int previous = PileOf(400).area;
    int largest = 0;
    for (int money = 410; money <= 1200; money += 10) {
        const Pile pile = PileOf(money);
        EXPECT_GT(pile.area, hundred) << money;
        EXPECT_GT(pile.area, previous * 9 / 10) << money;
        previous = pile.area;
        largest = std::max(largest, pile.area);
    }
    EXPECT_EQ(PileOf(1200).area, largest);
    for (int money = 10; money <= 1200; money += 10) {
        const unsigned picture = CBankPlayer::ArtFor(money).picture;
        if (!seen.empty() && seen.back() == picture)
            continue;
        EXPECT_EQ(std::count(seen.begin(), seen.end(), picture), 0) << money;
        seen.push_back(picture);
    }
}

} // namespace
