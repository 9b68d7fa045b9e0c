// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvel/table/Decoration.h"

#include <gtest/gtest.h>

namespace {

using platform::Point;
using platform::Size;

class DecorationGeometryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(parent.CreateWnd(nullptr, {0, 0, 800, 600}));
        ASSERT_TRUE(table.pack.InitPack36(&parent));
    }

    platform::Wnd parent;
    CDecoration table;
};

TEST_F(DecorationGeometryTest, TableCardSizeFollowsTheClientSize) {
    struct Case {
        int cx, cy;
        Size size;
    };
    for (const Case& c :
         {Case{739, 600, {50, 63}}, Case{800, 529, {50, 63}}, Case{740, 530, {60, 81}},
          Case{800, 600, {60, 81}}, Case{840, 590, {71, 96}}, Case{900, 589, {60, 81}},
          Case{839, 700, {60, 81}}}) {
        table.OnSize(c.cx, c.cy);
        EXPECT_EQ(table.GetTableCardSize(), c.size) << c.cx << "x" << c.cy;
    }
}

TEST_F(DecorationGeometryTest, SeatAnchorsAndBank) {
    struct Case {
        int players;
        Point seat[4]; // {-1, -1}: not placed
    };
    const Point none{-1, -1};
    const Case cases[] = {
        {1, {{189, 504}, none, none, none}},
        {2, {{189, 504}, {189, 2}, none, none}},
        {3, {{189, 504}, {55, 39}, {745, 39}, none}},
        {4, {{189, 504}, {55, 39}, {200, 2}, {745, 39}}},
    };
    for (const Case& c : cases) {
        CDecoration t;
        for (CPlayer& p : t.players)
            p.SetPos(none);
        t.numberPlayers = c.players;
        t.OnSize(800, 600);
        for (int s = 1; s <= 4; ++s)
            EXPECT_EQ(t.Player(s).GetPos(), c.seat[s - 1]) << c.players << " players, seat " << s;
        EXPECT_EQ(t.GetBankPos(), (Point{10, 546}));
    }
}

TEST_F(DecorationGeometryTest, HandsAreCentredInTheirBands) {
    table.numberPlayers = 4;
    table.OnSize(800, 600);
    // Bottom: X0 = 189 + 80 = 269, band 262; 9 cards: step 29, x = 269 - 21 + 29 i.
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(table.GetPlayersCardPos(1, 9, i), (Point{248 + 29 * i, 502})) << i;
    // One card: X0 + (262 - 71) / 2.
    EXPECT_EQ(table.GetPlayersCardPos(1, 1, 0), (Point{364, 502}));
    // Top (seat 3 of four): X0 = 200 + 80 = 280, band 240, step 120: 280 + 120 i + 24.
    EXPECT_EQ(table.GetPlayersCardPos(3, 2, 1), (Point{424, 2}));
    // Sides: Y0 = 39 + 140 = 179, band 242; 9 cards: step 26, y = 179 - 35 + 26 i.
    EXPECT_EQ(table.GetPlayersCardPos(2, 9, 8), (Point{2, 352}));
    EXPECT_EQ(table.GetPlayersCardPos(4, 9, 0), (Point{727, 144}));
    EXPECT_EQ(table.GetPlayersCardPos(4, 1, 0), (Point{727, 252}));

    table.numberPlayers = 2;
    table.OnSize(800, 600);
    EXPECT_EQ(table.GetPlayersCardPos(2, 1, 0), (Point{364, 2})) << "seat 2 of two sits on top";
    table.numberPlayers = 3;
    table.OnSize(800, 600);
    EXPECT_EQ(table.GetPlayersCardPos(3, 1, 0), (Point{727, 252})) << "seat 3 of three: right";
}

TEST_F(DecorationGeometryTest, HandPositionsForOddRequests) {
    table.numberPlayers = 2;
    table.OnSize(800, 600);
    struct Case {
        int seat, count;
        Point expected;
    };
    for (const Case& c : {Case{1, 0, {0, 0}}, Case{2, -3, {0, 0}}, Case{3, 5, {0, 0}},
                          Case{0, 5, {0, 0}}, Case{5, 5, {0, 0}}, Case{-1, 5, {0, 0}}}) {
        EXPECT_EQ(table.GetPlayersCardPos(c.seat, c.count, 0), c.expected)
            << "seat " << c.seat << ", count " << c.count;
    }
    table.numberPlayers = 0;
    EXPECT_EQ(table.GetPlayersCardPos(1, 5, 0), (Point{100, 100}));
    EXPECT_EQ(table.GetPlayersCardPos(1, 0, 0), (Point{0, 0})) << "an empty hand first";
    table.numberPlayers = 7;
    EXPECT_EQ(table.GetPlayersCardPos(5, 5, 0), (Point{0, 0})) << "there are four seats";
}

TEST_F(DecorationGeometryTest, TableSlots) {
    table.OnSize(900, 700);
    ASSERT_EQ(table.GetTableCardSize(), (Size{71, 96}));
    // x = 450 - 35 + (r - 5) * 75; y = 350 - 192 - 8 + (s - 1) * 100, -12 / +12 around the gap.
    const int rowY[] = {138, 238, 362, 462};
    for (int s = 1; s <= 4; ++s)
        for (int r = 1; r <= 9; ++r)
            EXPECT_EQ(table.GetTableCardsPos(s, r), (Point{415 + (r - 5) * 75, rowY[s - 1]}))
                << s << "/" << r;

    table.OnSize(800, 600);
    // 60 x 81: x = 400 - 30 + (r - 5) * 64; y = 300 - 162 - 8 + (s - 1) * 85 -/+ 12.
    EXPECT_EQ(table.GetTableCardsPos(1, 5), (Point{370, 118}));
    EXPECT_EQ(table.GetTableCardsPos(2, 4), (Point{306, 203}));
    EXPECT_EQ(table.GetTableCardsPos(3, 1), (Point{114, 312}));
    EXPECT_EQ(table.GetTableCardsPos(4, 9), (Point{626, 397}));

    for (auto [s, r] : {std::pair{0, 1}, {5, 1}, {1, 0}, {1, 10}, {-1, -1}, {127, 127}})
        EXPECT_EQ(table.GetTableCardsPos(s, r), (Point{0, 0})) << s << "/" << r;
}

TEST_F(DecorationGeometryTest, ResizeReplacesTableCardsAtTheBottom) {
    table.numberPlayers = 4;
    table.OnSize(900, 700);
    const int onTable[] = {3, 4, 5, 21, 30};
    for (int k : onTable) {
        CCard* c = table.pack.GetCard(k);
        c->state = CCard::kOnTable;
        c->owner = 2;
        c->MoveWindow({1, 1, 72, 97});
        c->BringToTop();
    }
    struct Case {
        int cx, cy;
        Size size;
    };
    for (const Case& resize : {Case{800, 600, {60, 81}}, Case{900, 700, {71, 96}}}) {
        table.OnSize(resize.cx, resize.cy);
        const Size size = resize.size;
        ASSERT_EQ(table.GetTableCardSize(), size);
        for (int k : onTable) {
            const CCard* c = table.pack.GetCard(k);
            EXPECT_EQ(c->GetCardPos(), table.GetTableCardsPos(c->suit, c->rank)) << k;
            EXPECT_EQ(c->GetSize(), size) << k;
            EXPECT_EQ(c->GetWindowRgn(),
                      platform::Region::RoundRect({0, 0, size.cx + 1, size.cy + 1}, 4, 4));
            EXPECT_GE(c->GetStackIndex(), 36 - 5) << "below every other card";
            EXPECT_EQ(c->owner, 2);
        }
    }
    EXPECT_EQ(table.pack.GetCard(0)->GetSize(), (Size{71, 96})) << "pack cards keep full size";
}

} // namespace
