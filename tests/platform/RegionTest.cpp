// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/Region.h"

#include <gtest/gtest.h>

using platform::Rect;
using platform::Region;

TEST(Region, RoundRectCutsOnlyTheCornerPixels) {
    Region card = Region::RoundRect({0, 0, 72, 97}, 4, 4);
    EXPECT_EQ(card.Bounds(), (Rect{0, 0, 72, 97}));
    for (auto [x, y] : {std::pair{0, 0}, {71, 0}, {0, 96}, {71, 96}})
        EXPECT_FALSE(card.Contains({x, y})) << x << "," << y;
    for (auto [x, y] : {std::pair{1, 0}, {0, 1}, {70, 96}, {71, 95}, {36, 48}})
        EXPECT_TRUE(card.Contains({x, y})) << x << "," << y;
    EXPECT_FALSE(card.Contains({72, 50}));
    EXPECT_FALSE(card.Contains({36, 97}));
}

TEST(Region, EmptyRectanglesAreDroppedAndAnEmptyRegionShowsNothing) {
    Region r({{0, 0, 0, 10}, {5, 5, 4, 8}});
    EXPECT_TRUE(r.IsEmpty());
    EXPECT_FALSE(r.Contains({0, 0}));
    EXPECT_EQ(r.Bounds(), Rect{});
}

TEST(Region, UnionOfRectangles) {
    Region r({{0, 0, 10, 10}, {20, 5, 30, 15}});
    EXPECT_TRUE(r.Contains({9, 9}));
    EXPECT_FALSE(r.Contains({15, 7}));
    EXPECT_TRUE(r.Contains({29, 14}));
    EXPECT_EQ(r.Bounds(), (Rect{0, 0, 30, 15}));
}

TEST(Rect, RightAndBottomAreExclusive) {
    Rect r{10, 20, 81, 116};
    EXPECT_EQ(r.Width(), 71);
    EXPECT_EQ(r.Height(), 96);
    EXPECT_TRUE(r.PtInRect({10, 20}));
    EXPECT_TRUE(r.PtInRect({80, 115}));
    EXPECT_FALSE(r.PtInRect({81, 50}));
    EXPECT_FALSE(r.PtInRect({50, 116}));
    EXPECT_TRUE((Rect{5, 5, 5, 9}).IsRectEmpty());
    EXPECT_EQ(r.Intersect({80, 115, 200, 200}), (Rect{80, 115, 81, 116}));
    EXPECT_TRUE(r.Intersect({81, 0, 90, 10}).IsRectEmpty());
}
