// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvel/table/Decoration.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using platform::Point;

std::time_t KnownSecond() {
    return 1700000000;
}

class DecorationDealTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(parent.CreateWnd(nullptr, {0, 0, 800, 600}));
        ASSERT_TRUE(table.pack.InitPack36(&parent));
        const char* names[] = {"Аня", "Борис", "Вика", "Гена"};
        for (int s = 1; s <= 4; ++s)
            table.Player(s).SetName(names[s - 1]);
        CPack::secondsClock = KnownSecond;
    }
    void TearDown() override { CPack::secondsClock = saved; }

    // A new game: gathered, shuffled from a known second, sized.
    void NewGame(int players) {
        table.numberPlayers = players;
        table.pack.CardsToPack();
        table.pack.ShufflePack();
        table.OnSize(800, 600);
    }

    std::vector<CCard*> Hand(int seat) const {
        std::vector<CCard*> v;
        for (int k = 0; k < table.pack.GetNumberCardsInPack(); ++k) {
            CCard* c = table.pack.GetCard(k);
            if (c->state == CCard::kInHand && c->owner == seat)
                v.push_back(c);
        }
        return v;
    }

    CPack::SecondsClock saved = CPack::secondsClock;
    platform::Wnd parent;
    CDecoration table;
};

TEST_F(DecorationDealTest, DealsEveryCardFromEveryFirstSeat) {
    for (int players = 2; players <= 4; ++players) {
        for (int first = 1; first <= players; ++first) {
            SCOPED_TRACE(testing::Message() << players << " players, first seat " << first);
            NewGame(players);
            std::vector<CCard*> order;
            for (int k = 0; k < 36; ++k)
                order.push_back(table.pack.GetCard(k));

            table.DoDistr(first);
            // The cards leave from the front, one per seat in turn, the first to seat first.
            for (int k = 0; k < 36; ++k) {
                const CCard* c = order[static_cast<std::size_t>(k)];
                EXPECT_EQ(c->state, CCard::kInHand);
                EXPECT_EQ(c->owner, (first - 1 + k) % players + 1) << "card " << k;
                EXPECT_EQ(c->open, c->owner == 1) << "card " << k;
            }
            for (int s = 1; s <= players; ++s)
                EXPECT_EQ(table.GetNumberPlayerCards(s), 36 / players) << "seat " << s;
            int index = 0;
            EXPECT_EQ(table.pack.TakeCard(index), nullptr);
            EXPECT_FALSE(table.pack.IsPackFull());
            EXPECT_EQ(table.DealMessage(), "");
        }
    }
}

TEST_F(DecorationDealTest, OtherHandsFollowPackOrderAndOverlapRightwards) {
    for (int players = 2; players <= 4; ++players) {
        SCOPED_TRACE(testing::Message() << players << " players");
        NewGame(players);
        table.DoDistr(2);
        for (int s = 2; s <= players; ++s) {
            const std::vector<CCard*> hand = Hand(s);
            const int n = static_cast<int>(hand.size());
            for (int i = 0; i < n; ++i) {
                EXPECT_EQ(hand[static_cast<std::size_t>(i)]->GetCardPos(),
                          table.GetPlayersCardPos(s, n, i))
                    << "seat " << s << ", card " << i;
                if (i > 0) {
                    EXPECT_LT(hand[static_cast<std::size_t>(i)]->GetStackIndex(),
                              hand[static_cast<std::size_t>(i - 1)]->GetStackIndex())
                        << "each later card above the earlier one";
                }
            }
        }
    }
}

TEST_F(DecorationDealTest, UserHandIsGroupedBySuitAndStackedLeftBelowRight) {
    NewGame(4);
    table.DoDistr(1);
    const std::vector<CCard*> inPackOrder = Hand(1);
    ASSERT_EQ(inPackOrder.size(), 9u);
    std::vector<CCard*> expected = inPackOrder;
    std::stable_sort(expected.begin(), expected.end(),
                     [](const CCard* a, const CCard* b) { return a->suit < b->suit; });
    ASSERT_NE(expected, inPackOrder) << "the known deal must mix the suits to show anything";
    for (int j = 0; j < 9; ++j) {
        const CCard* c = expected[static_cast<std::size_t>(j)];
        EXPECT_EQ(c->GetCardPos(), (Point{248 + 29 * j, 502})) << j;
        EXPECT_EQ(c->GetStackIndex(), 8 - j) << "directly above its left neighbour";
    }
}

TEST_F(DecorationDealTest, NoDealForOddPlayersOrSeats) {
    struct Case {
        int players, first;
    };
    for (const Case& c : {Case{1, 1}, Case{0, 1}, Case{5, 1}, Case{-2, 1}, Case{4, 0}, Case{4, 5},
                          Case{2, 3}, Case{3, -1}}) {
        NewGame(std::clamp(c.players, 2, 4));
        table.numberPlayers = c.players;
        table.DoDistr(c.first);
        EXPECT_TRUE(table.pack.IsPackFull()) << c.players << " players, first " << c.first;
    }
}

TEST_F(DecorationDealTest, ShortPackEndsTheDealEarly) {
    NewGame(3);
    for (int k = 0; k < 31; ++k)
        table.pack.GetCard(k)->state = CCard::kOnTable;
    table.DoDistr(3);
    EXPECT_EQ(table.GetNumberPlayerCards(3), 2);
    EXPECT_EQ(table.GetNumberPlayerCards(1), 2);
    EXPECT_EQ(table.GetNumberPlayerCards(2), 1);
}

TEST_F(DecorationDealTest, TableCardsNoLongerCountForTheirOwner) {
    NewGame(4);
    table.DoDistr(1);
    std::vector<CCard*> hand = Hand(2);
    CCard* played = hand[3];
    played->state = CCard::kOnTable;
    played->SetCardPos(table.GetTableCardsPos(played->suit, played->rank));
    EXPECT_EQ(table.GetNumberPlayerCards(2), 8);
    EXPECT_EQ(played->owner, 2);

    table.RightPlayerCards(2);
    hand = Hand(2);
    ASSERT_EQ(hand.size(), 8u);
    // Left band from 179, 242 high: 8 cards step 30, y = 179 - 33 + 30 i.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(hand[static_cast<std::size_t>(i)]->GetCardPos(), (Point{2, 146 + 30 * i}));
    EXPECT_EQ(played->GetCardPos(), table.GetTableCardsPos(played->suit, played->rank));
}

struct DealCheck {
    const char* what;
    int aceSeat;  // 0: the aces are spread
    int nineSeat; // 0: the nines are spread
    const char* message;
};

TEST_F(DecorationDealTest, FourNinesOrFourAcesAskForANewDeal) {
    const DealCheck cases[] = {
        {"neither", 0, 0, ""},
        {"different hands", 2, 4,
         "У игрока Гена выпало 4 девятки\nУ игрока Борис выпало 4 туза.\nСдать карты заново!"},
        {"same hand", 3, 3, "У игрока Вика выпало 4 туза и 4 девятки!\nСдать карты заново!"},
        {"aces only", 1, 0, "У игрока Аня выпало 4 туза!\nСдать карты заново!"},
        {"nines only", 0, 2, "У игрока Борис выпало 4 девятки!\nСдать карты заново!"},
        {"neither again", 0, 0, ""},
    };
    table.numberPlayers = 4;
    for (const DealCheck& c : cases) {
        // Fresh order, dealt round-robin: the aces (8, 17, 26, 35) and the nines (3, 12, 21,
        // 30) land in four different hands; then move them as the case says.
        table.pack.CardsToPack();
        for (int k = 0; k < 36; ++k) {
            CCard* card = table.pack.GetCard(k);
            card->state = CCard::kInHand;
            card->owner = k % 4 + 1;
            if (card->rank == 9 && c.aceSeat)
                card->owner = c.aceSeat;
            if (card->rank == 4 && c.nineSeat)
                card->owner = c.nineSeat;
        }
        EXPECT_EQ(table.Check4Nine4Tuz(), *c.message != '\0') << c.what;
        EXPECT_EQ(table.DealMessage(), c.message) << c.what;
        for (int k = 0; k < 36; ++k) {
            const CCard* card = table.pack.GetCard(k);
            const bool opened = card->owner == c.aceSeat || card->owner == c.nineSeat;
            EXPECT_EQ(card->open, opened) << c.what << ", card " << k << " of " << card->owner;
        }
    }
}

} // namespace
