// SPDX-License-Identifier: GPL-3.0-or-later
#include "Velkor/game/ComputerPlayer.h"

#include "tests/velkor/TableFixture.h"

#include <map>
#include <set>
#include <string>

namespace {

class ComputerPlayerTest : public TableFixture {
protected:
    std::vector<int> AllWeights() {
        std::vector<int> out;
        for (int i = 0; i < CPack::kCards; ++i)
            out.push_back(table.pack.GetCard(i)->weight);
        return out;
    }
};

// --- Weights -------------------------------------------------------------------------------

TEST_F(ComputerPlayerTest, WeightsOfTheDifficultGame) {
    struct Case {
        std::string name;
        std::set<int> held;              // ranks of suit 3 in seat 2's hand
        std::map<int, int> weightByRank; // expected, for the ranks held
    };
    std::vector<Case> cases = {
        {"nine and ace: U 7", {4, 9}, {{4, 1}, {9, 0}}},
        {"nine to ace: U 3", {4, 5, 6, 7, 8, 9}, {{4, 5}, {5, 1}, {6, 1}, {7, 2}, {8, 1}, {9, 0}}},
        {"six to nine: L 1", {1, 2, 3, 4}, {{1, 0}, {2, 1}, {3, 1}, {4, 7}}},
        {"nine and ten: U 0", {4, 5}, {{4, 8}, {5, 4}}},
        {"nine, ten, jack: U 3 - 1", {4, 5, 6}, {{4, 6}, {5, 2}, {6, 1}}},
        {"nine and jack: U 3", {4, 6}, {{4, 5}, {6, 1}}},
        {"nine and queen: U 5", {4, 7}, {{4, 3}, {7, 2}}},
        {"nine and king: U 6", {4, 8}, {{4, 2}, {8, 1}}},
        {"ten and ace: U 6", {5, 9}, {{5, -2}, {9, 0}}},
        {"six, nine, ace: the lowest weight", {1, 4, 9}, {{1, 0}, {4, -2}, {9, 0}}},
        {"six and eight: L 2", {1, 3}, {{1, 0}, {3, 0}}},
        {"seven and nine: L 2", {2, 4}, {{2, 1}, {4, 6}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        table.pack.CardsToPack();
        // Seat 3 holds the rest of the suit: what another hand holds must not count.
        for (int rank = 1; rank <= 9; ++rank)
            Give(c.held.count(rank) ? 2 : 3, {{3, rank}});
        for (int i = 0; i < CPack::kCards; ++i)
            table.pack.GetCard(i)->weight = 50;
        ComputerPlayer::ComputeWeights(table);
        for (auto [rank, weight] : c.weightByRank)
            EXPECT_EQ(Card(3, rank).weight, weight) << "rank " << rank;
        EXPECT_EQ(Card(1, 4).weight, 8) << "a card in the pack gets its base weight";

        std::vector<int> once = AllWeights();
        ComputerPlayer::ComputeWeights(table);
        EXPECT_EQ(AllWeights(), once) << "every deal starts again from the base weights";
    }
}

TEST_F(ComputerPlayerTest, WeightsAdjustOnlyTheSeatsAtTheTable) {
    table.numberPlayers = 2;
    Give(2, {{1, 4}, {1, 9}});
    Give(3, {{2, 4}, {2, 9}});
    ComputerPlayer::ComputeWeights(table);
    EXPECT_EQ(Card(1, 4).weight, 1);
    EXPECT_EQ(Card(2, 4).weight, 8);

    std::vector<int> before = AllWeights();
    for (auto [player, suit] : {std::pair{0, 1}, {5, 1}, {2, 0}, {2, 5}, {-1, -1}})
        ComputerPlayer::AdjustSuitWeights(table, player, suit);
    EXPECT_EQ(AllWeights(), before);
}

// --- The choice ----------------------------------------------------------------------------

std::vector<std::array<int, 3>> Sorted(std::vector<PlayableCard> list, bool difficult) {
    ComputerPlayer::ChooseCard(list, difficult);
    std::vector<std::array<int, 3>> out;
    for (const PlayableCard& e : list)
        out.push_back({e.suit, e.rank, e.weight});
    return out;
}

TEST(ComputerChoiceTest, StableSortOnSignedWeights) {
    std::vector<PlayableCard> ties = {{1, 2, 2}, {2, 6, 2}, {3, 4, 2}};
    std::vector<std::array<int, 3>> unchanged = {{1, 2, 2}, {2, 6, 2}, {3, 4, 2}};
    EXPECT_EQ(Sorted(ties, false), unchanged);
    EXPECT_EQ(Sorted(ties, true), unchanged);

    std::vector<PlayableCard> mixed = {{1, 1, 1}, {2, 2, 3}, {3, 3, 1}, {4, 4, 3}};
    EXPECT_EQ(Sorted(mixed, false),
              (std::vector<std::array<int, 3>>{{2, 2, 3}, {4, 4, 3}, {1, 1, 1}, {3, 3, 1}}));
    EXPECT_EQ(Sorted(mixed, true),
              (std::vector<std::array<int, 3>>{{1, 1, 1}, {3, 3, 1}, {2, 2, 3}, {4, 4, 3}}));

    // Longer than any playable list, where an unstable sort would show.
    std::vector<PlayableCard> many;
    for (int i = 0; i < 32; ++i)
        many.push_back({static_cast<std::int8_t>(i % 4 + 1), static_cast<std::int8_t>(i / 4 + 1),
                        static_cast<std::int8_t>((i * 7) % 5 - 2)});
    for (bool difficult : {false, true}) {
        std::vector<std::array<int, 3>> expected;
        for (int k = 0; k < 5; ++k) {
            int weight = difficult ? k - 2 : 2 - k;
            for (const PlayableCard& e : many)
                if (e.weight == weight)
                    expected.push_back({e.suit, e.rank, e.weight});
        }
        EXPECT_EQ(Sorted(many, difficult), expected) << "difficult " << difficult;
    }

    std::vector<PlayableCard> negative = {{1, 1, 1}, {2, 2, -2}};
    EXPECT_EQ(ComputerPlayer::ChooseCard(negative, true).weight, -2);
    negative = {{1, 1, 1}, {2, 2, -2}};
    EXPECT_EQ(ComputerPlayer::ChooseCard(negative, false).weight, 1);

    std::vector<PlayableCard> empty;
    PlayableCard none = ComputerPlayer::ChooseCard(empty, true);
    EXPECT_EQ(none.suit, 0);
    EXPECT_EQ(none.rank, 0);
}

TEST_F(ComputerPlayerTest, EasyGameLaysTheHeaviestCard) {
    Lay(1, 4, 4);
    Give(2, {{1, 5}, {2, 4}, {3, 1}});
    ASSERT_TRUE(rules.BuildPlayableCards(2));
    PlayableCard nine = ComputerPlayer::ChooseCard(rules.playableCards, false);
    EXPECT_EQ(Entry({nine.suit, nine.rank, nine.weight}), E(2, 4)) << "nine 8 before ten 4";

    table.pack.CardsToPack();
    Lay(1, 3, 8);
    Give(2, {{1, 2}, {1, 9}});
    ASSERT_TRUE(rules.BuildPlayableCards(2));
    PlayableCard seven = ComputerPlayer::ChooseCard(rules.playableCards, false);
    EXPECT_EQ(Entry({seven.suit, seven.rank, seven.weight}), E(1, 2)) << "seven 1 before ace 0";
}

TEST_F(ComputerPlayerTest, DifficultGameLaysTheAceBeforeALoneNine) {
    Lay(1, 4, 8);
    Give(2, {{1, 9}, {2, 4}, {3, 1}});
    ComputerPlayer::ComputeWeights(table);
    ASSERT_TRUE(rules.BuildPlayableCards(2));
    ASSERT_EQ(Entries(), (std::vector<Entry>{E(1, 9), E(2, 4)}));
    std::vector<PlayableCard> copy = rules.playableCards;
    EXPECT_EQ(ComputerPlayer::ChooseCard(copy, true).rank, 9);
    EXPECT_EQ(ComputerPlayer::ChooseCard(rules.playableCards, false).rank, 4);
}

TEST_F(ComputerPlayerTest, EqualWeightsKeepTheDownwardEntryFirst) {
    Lay(1, 4, 6);
    Give(2, {{1, 7}, {1, 3}}); // queen (up) and eight (down), both weight 2
    ASSERT_TRUE(rules.BuildPlayableCards(2));
    std::vector<PlayableCard> copy = rules.playableCards;
    EXPECT_EQ(ComputerPlayer::ChooseCard(copy, true).rank, 3);
    EXPECT_EQ(ComputerPlayer::ChooseCard(rules.playableCards, false).rank, 3);
}

TEST_F(ComputerPlayerTest, FindHandCardLooksOnlyInThatHand) {
    Lay(1, 4, 4);
    Give(2, {{1, 5}});
    EXPECT_EQ(ComputerPlayer::FindHandCard(table, 2, {1, 5, 0}), &Card(1, 5));
    EXPECT_EQ(ComputerPlayer::FindHandCard(table, 3, {1, 5, 0}), nullptr);
    EXPECT_EQ(ComputerPlayer::FindHandCard(table, 2, {1, 4, 8}), nullptr) << "on the table";
    EXPECT_EQ(ComputerPlayer::FindHandCard(table, 2, {0, 0, 0}), nullptr);
}

} // namespace
