// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/velkor/TableFixture.h"

#include <climits>
#include <functional>
#include <string>

namespace {

using Choice = CGameRules::Choice;

class GameRulesTest : public TableFixture {};

// --- The playable list ---------------------------------------------------------------------

TEST_F(GameRulesTest, PlayableListGoesDownwardThenUpwardThenNinesInPackOrder) {
    Lay(1, 4, 5); // nine, ten
    Lay(2, 3, 4); // eight, nine
    Give(1, {{1, 3}, {1, 6}, {2, 2}, {2, 5}, {3, 4}, {4, 4}, {3, 9}, {1, 7}});
    Give(2, {{1, 8}});      // the king of suit 1: fits nothing
    Card(2, 5).weight = -2; // copied as a signed byte

    ASSERT_FALSE(rules.BuildPlayableCards(2));
    ASSERT_TRUE(rules.BuildPlayableCards(1));
    EXPECT_EQ(Entries(),
              (std::vector<Entry>{E(1, 3), E(2, 2), E(1, 6), {2, 5, -2}, E(3, 4), E(4, 4)}));

    // The passes follow the pack's order, not the suits': reverse the pack.
    std::vector<SuitRank> reversed;
    for (int k = 35; k >= 0; --k)
        reversed.push_back({k / 9 + 1, k % 9 + 1});
    Order(reversed);
    ASSERT_TRUE(rules.BuildPlayableCards(1));
    EXPECT_EQ(Entries(),
              (std::vector<Entry>{E(2, 2), E(1, 3), {2, 5, -2}, E(1, 6), E(4, 4), E(3, 4)}));
}

struct TableRun {
    int suit, low, high;
};

struct PlayableCase {
    std::string name;
    std::vector<TableRun> runs;
    std::vector<std::pair<int, int>> hand; // of seat 1
    int player;
    std::vector<std::array<int, 3>> expected;
};

TEST_F(GameRulesTest, PlayableListEdgeCases) {
    std::vector<PlayableCase> cases = {
        {"both ends of one run: lower first",
         {{1, 3, 5}},
         {{1, 6}, {1, 2}, {1, 9}},
         1,
         {E(1, 2), E(1, 6)}},
        {"empty table: only the nines",
         {},
         {{2, 4}, {1, 5}, {3, 4}, {4, 3}},
         1,
         {E(2, 4), E(3, 4)}},
        {"no card fits", {{1, 4, 4}}, {{1, 2}, {1, 6}, {2, 5}}, 1, {}},
        {"complete suit has no ends", {{1, 1, 9}}, {{2, 5}}, 1, {}},
        {"at most 8: both ends of four runs",
         {{1, 3, 5}, {2, 3, 5}, {3, 3, 5}, {4, 3, 5}},
         {{1, 2}, {1, 6}, {2, 2}, {2, 6}, {3, 2}, {3, 6}, {4, 2}, {4, 6}, {1, 1}, {2, 9}},
         1,
         {E(1, 2), E(2, 2), E(3, 2), E(4, 2), E(1, 6), E(2, 6), E(3, 6), E(4, 6)}},
        {"another seat's cards", {{1, 4, 4}}, {{1, 5}, {2, 4}}, 2, {}},
        {"seat 0 is no seat", {{1, 4, 4}}, {{1, 5}, {2, 4}}, 0, {}},
        {"seat 5 is no seat", {{1, 4, 4}}, {{1, 5}, {2, 4}}, 5, {}},
    };
    for (const PlayableCase& c : cases) {
        SCOPED_TRACE(c.name);
        table.pack.CardsToPack();
        for (const TableRun& r : c.runs)
            Lay(r.suit, r.low, r.high);
        for (auto [suit, rank] : c.hand)
            Give(1, {{suit, rank}});
        rules.playableCards.assign(3, PlayableCard{1, 1, 1}); // leftovers must go
        EXPECT_EQ(rules.BuildPlayableCards(c.player), !c.expected.empty());
        EXPECT_EQ(Entries(), c.expected);
        EXPECT_LE(rules.playableCards.size(), static_cast<size_t>(CGameRules::kMaxPlayable));
    }
}

TEST_F(GameRulesTest, HasNoCardsCountsOnlyCardsInThatHand) {
    Give(1, {{1, 1}});
    Give(2, {{1, 2}});
    Lay(1, 4, 4);
    Card(1, 4).owner = 3; // seat 3 laid his only card
    EXPECT_FALSE(rules.HasNoCards(1));
    EXPECT_FALSE(rules.HasNoCards(2));
    EXPECT_TRUE(rules.HasNoCards(3));
    EXPECT_TRUE(rules.HasNoCards(4));
    EXPECT_TRUE(rules.HasNoCards(0)); // pack cards have owner 0 but are in no hand
    EXPECT_TRUE(rules.HasNoCards(-1));
    EXPECT_TRUE(rules.HasNoCards(99));
}

TEST_F(GameRulesTest, LayCardEndsTheGameOnTheLastCard) {
    Give(3, {{2, 4}, {2, 5}});
    rules.BuildPlayableCards(3);
    EXPECT_FALSE(rules.LayCard(Card(2, 4)));
    EXPECT_EQ(Card(2, 4).state, CCard::kOnTable);
    EXPECT_EQ(Card(2, 4).owner, 3);
    EXPECT_TRUE(rules.playableCards.empty()) << "emptied for the next turn";

    rules.BuildPlayableCards(3);
    EXPECT_TRUE(rules.LayCard(Card(2, 5)));
    EXPECT_EQ(Entries(), (std::vector<Entry>{E(2, 5)})) << "kept after the winning move";

    // A card that is not in a hand is not laid.
    EXPECT_FALSE(rules.LayCard(Card(3, 3)));
    EXPECT_EQ(Card(3, 3).state, CCard::kInPack);
}

// --- Whose turn ----------------------------------------------------------------------------

TEST_F(GameRulesTest, FirstGameOpensWithTheHolderOfTheNineOfSuit4) {
    Give(1, {{1, 4}, {2, 1}});
    Give(3, {{4, 4}, {2, 4}, {3, 4}});
    rules.gameNumber = 1;
    rules.currentPlayer = 2;
    rules.playableCards.assign(2, PlayableCard{1, 1, 1});

    EXPECT_TRUE(rules.NextPlayer());
    EXPECT_EQ(rules.currentPlayer, 3);
    EXPECT_EQ(Entries(), (std::vector<Entry>{E(4, 4)})) << "his other nines are not allowed";
}

TEST_F(GameRulesTest, NineOfSuit4NotInAHandLeavesTheTurnAlone) {
    Give(1, {{1, 4}});
    rules.gameNumber = 1;
    rules.currentPlayer = 2;
    EXPECT_FALSE(rules.NextPlayer()); // the nine of suit 4 is still in the pack
    EXPECT_EQ(rules.currentPlayer, 2);
    EXPECT_TRUE(rules.playableCards.empty());
}

TEST_F(GameRulesTest, TurnAdvancesOnceTheTableHasCardsOrInLaterGames) {
    Give(2, {{4, 4}});
    rules.gameNumber = 1;
    rules.currentPlayer = 4;
    Lay(1, 4, 4);
    EXPECT_FALSE(rules.NextPlayer()) << "first game, table not empty";
    EXPECT_EQ(rules.currentPlayer, 1);

    table.pack.CardsToPack();
    Give(2, {{4, 4}});
    rules.gameNumber = 2;
    rules.playableCards.assign(1, PlayableCard{4, 4, 8});
    EXPECT_FALSE(rules.NextPlayer()) << "later game, table empty";
    EXPECT_EQ(rules.currentPlayer, 2);
    EXPECT_TRUE(rules.playableCards.empty());
}

TEST_F(GameRulesTest, TurnsGoRoundTheSeatsOfTheTableAsItIsNow) {
    rules.gameNumber = 2;
    auto turns = [&](int from, int count) {
        rules.currentPlayer = from;
        std::vector<int> seen;
        for (int i = 0; i < count; ++i) {
            rules.NextPlayer();
            seen.push_back(rules.currentPlayer);
        }
        return seen;
    };
    table.numberPlayers = 2;
    EXPECT_EQ(turns(1, 4), (std::vector<int>{2, 1, 2, 1}));
    table.numberPlayers = 3;
    EXPECT_EQ(turns(2, 4), (std::vector<int>{3, 1, 2, 3}));
    table.numberPlayers = 4;
    EXPECT_EQ(turns(3, 3), (std::vector<int>{4, 1, 2}));
    // Seats that are no seats at this table start again at seat 1.
    table.numberPlayers = 3;
    EXPECT_EQ(turns(4, 1), (std::vector<int>{1}));
    EXPECT_EQ(turns(0, 1), (std::vector<int>{1}));
    EXPECT_EQ(turns(-7, 1), (std::vector<int>{1}));
    EXPECT_EQ(turns(INT_MAX - 1, 1), (std::vector<int>{1}));
}

TEST_F(GameRulesTest, LaterGameFirstSeatWithoutANineRollsAndTheNextOpens) {
    Give(1, {{1, 1}});
    Give(2, {{1, 5}, {2, 2}});
    Give(3, {{3, 4}, {3, 5}});
    Give(4, {{4, 4}});
    rules.gameNumber = 3;
    rules.currentPlayer = 1; // won the last game

    EXPECT_FALSE(rules.NextPlayer());
    EXPECT_EQ(rules.currentPlayer, 2);
    EXPECT_FALSE(rules.BuildPlayableCards(2)) << "no nine: he rolls";
    EXPECT_FALSE(rules.NextPlayer());
    EXPECT_EQ(rules.currentPlayer, 3);
    EXPECT_TRUE(rules.BuildPlayableCards(3));
    EXPECT_EQ(Entries(), (std::vector<Entry>{E(3, 4)}));
}

// --- The user's choice ---------------------------------------------------------------------

struct ChoiceCase {
    std::string name;
    std::function<void()> arrange;
    int suit, rank;
    Choice expected;
};

class UserChoiceTest : public TableFixture {
protected:
    // Suit 1 is open at its nine; the user holds a fitting ten, an unfitting queen and a nine.
    void Arrange() {
        table.pack.CardsToPack();
        Lay(1, 4, 4);
        Give(1, {{1, 5}, {1, 7}, {2, 4}});
        Give(2, {{3, 1}});
        Give(3, {{3, 2}});
        Give(4, {{3, 3}});
        rules.gameNumber = 2;
        rules.currentPlayer = 1;
        rules.BuildPlayableCards(1);
    }
};

TEST_F(UserChoiceTest, AcceptedRefusedOrIgnored) {
    auto nothing = [] {};
    auto otherTurn = [this] { rules.currentPlayer = 2; };
    auto gameOver = [this] { Card(3, 2).state = CCard::kOnTable; };
    auto emptyList = [this] { rules.playableCards.clear(); };
    auto openingOfParty = [this] {
        table.pack.CardsToPack();
        Give(1, {{4, 4}, {2, 4}, {1, 1}});
        Give(2, {{3, 1}});
        Give(3, {{3, 2}});
        Give(4, {{3, 3}});
        rules.gameNumber = 1;
        ASSERT_TRUE(rules.NextPlayer());
        ASSERT_EQ(rules.currentPlayer, 1);
    };
    std::vector<ChoiceCase> cases = {
        {"fitting card", nothing, 1, 5, Choice::Accepted},
        {"a nine", nothing, 2, 4, Choice::Accepted},
        {"card that does not fit", nothing, 1, 7, Choice::Refused},
        {"not his turn", otherTurn, 1, 5, Choice::Ignored},
        {"not his turn, unfitting card", otherTurn, 1, 7, Choice::Ignored},
        {"card on the table", nothing, 1, 4, Choice::Ignored},
        {"card of another hand", nothing, 3, 1, Choice::Ignored},
        {"card in the pack", nothing, 4, 9, Choice::Ignored},
        {"game over", gameOver, 1, 5, Choice::Ignored},
        {"game over, unfitting card", gameOver, 1, 7, Choice::Ignored},
        {"empty list, unfitting card", emptyList, 1, 7, Choice::Ignored},
        {"first game: the nine of suit 4", openingOfParty, 4, 4, Choice::Accepted},
        {"first game: another nine", openingOfParty, 2, 4, Choice::Refused},
        {"first game: another card", openingOfParty, 1, 1, Choice::Refused},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.name);
        Arrange();
        c.arrange();
        EXPECT_EQ(rules.CheckUserChoice(&Card(c.suit, c.rank)), c.expected);
    }
    Arrange();
    EXPECT_EQ(rules.CheckUserChoice(nullptr), Choice::Ignored);
}

TEST_F(UserChoiceTest, GameStillOnCountsOnlyTheSeatsAtTheTable) {
    Arrange();
    table.numberPlayers = 3;
    Card(3, 3).state = CCard::kOnTable; // seat 4 empty, but there is no seat 4 now
    EXPECT_EQ(rules.CheckUserChoice(&Card(1, 5)), Choice::Accepted);
    table.numberPlayers = 4;
    EXPECT_EQ(rules.CheckUserChoice(&Card(1, 5)), Choice::Ignored);
}

// --- Money ---------------------------------------------------------------------------------

TEST_F(GameRulesTest, RollPaysTheBankOnlyFromMoneyAboveZero) {
    struct Case {
        int money, bank;
        bool paid;
        int moneyAfter, bankAfter;
    };
    std::vector<Case> cases = {
        {100, 30, true, 90, 40},
        {10, 0, true, 0, 10},
        {0, 20, false, -10, 20},
        {-10, 20, false, -20, 20},
        {INT_MIN + 5, 0, false, INT_MIN, 0}, // saturates instead of overflowing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.money);
        table.Player(2).SetMoney(c.money);
        table.Player(2).SetNumberRoll(4);
        int bank = c.bank;
        EXPECT_EQ(rules.Roll(2, bank), c.paid);
        EXPECT_EQ(table.Player(2).GetMoney(), c.moneyAfter);
        EXPECT_EQ(bank, c.bankAfter);
        EXPECT_EQ(table.Player(2).GetNumberRoll(), 5);
    }
}

TEST_F(GameRulesTest, StakeIsPaidWhateverTheMoney) {
    for (auto [money, after] : {std::pair{10, 0}, {0, -10}, {-30, -40}}) {
        table.Player(4).SetMoney(money);
        int bank = 20;
        rules.PayStake(4, bank);
        EXPECT_EQ(table.Player(4).GetMoney(), after);
        EXPECT_EQ(bank, 30);
    }
}

TEST_F(GameRulesTest, PayoutGoesInStepsOfTenUntilTheBankIsEmpty) {
    for (auto [bankBefore, steps] : {std::pair{0, 0}, {70, 7}, {5, 0}, {-10, 0}}) {
        SCOPED_TRACE(bankBefore);
        table.Player(3).SetMoney(-20);
        int bank = bankBefore;
        int count = 0;
        while (rules.PayOutStep(3, bank))
            ++count;
        EXPECT_EQ(count, steps);
        EXPECT_EQ(table.Player(3).GetMoney(), -20 + 10 * steps);
        EXPECT_EQ(bank, bankBefore - 10 * steps);
    }
}

TEST_F(GameRulesTest, MoneyMovesForNoSeatMoveNothing) {
    for (int seat = 1; seat <= 4; ++seat) {
        table.Player(seat).SetMoney(100);
        table.Player(seat).SetNumberRoll(0);
    }
    table.numberPlayers = 2;
    for (int seat : {0, -1, 3, 4, 5}) {
        SCOPED_TRACE(seat);
        int bank = 50;
        rules.PayStake(seat, bank);
        EXPECT_FALSE(rules.Roll(seat, bank));
        EXPECT_FALSE(rules.PayOutStep(seat, bank));
        EXPECT_EQ(bank, 50);
    }
    for (int seat = 1; seat <= 4; ++seat) {
        EXPECT_EQ(table.Player(seat).GetMoney(), 100);
        EXPECT_EQ(table.Player(seat).GetNumberRoll(), 0);
    }
}

// --- The end of a party --------------------------------------------------------------------

TEST_F(GameRulesTest, PartyEndTestStopsAtTheFirstSeatOutOfMoney) {
    struct Case {
        std::string name;
        int players;
        std::array<int, 4> money;
        int winner, bank;
        bool over;
    };
    std::vector<Case> cases = {
        {"winner at 0 saved by the bank, seat 3 not looked at", 4, {0, 50, -10, 40}, 1, 40, false},
        {"winner at -20, bank 20", 4, {-20, 50, 50, 50}, 1, 20, true},
        {"winner at 0, bank 0", 4, {0, 50, 50, 50}, 1, 0, true},
        {"no seat out of money", 4, {10, 50, 90, 10}, 2, 0, false},
        {"a loser at 0", 4, {50, 0, 50, 50}, 1, 100, true},
        {"a loser before the winner", 4, {50, -10, 0, 50}, 3, 40, true},
        {"seat 3 is no seat with two players", 2, {50, 20, -10, -10}, 1, 0, false},
        {"winner that is no seat", 4, {0, 50, 50, 50}, 0, 40, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        table.numberPlayers = c.players;
        for (int seat = 1; seat <= 4; ++seat)
            table.Player(seat).SetMoney(c.money[seat - 1]);
        rules.currentPlayer = c.winner;
        EXPECT_EQ(rules.IsPartyOver(c.bank), c.over);
    }
}

// Two seats out of money, the winner saved by the bank: the answer is the first one's, going
// round the table from the seat given.
TEST_F(GameRulesTest, PartyEndTestGoesRoundTheTableFromTheSeatItIsGiven) {
    table.numberPlayers = 4;
    for (int seat = 1; seat <= 4; ++seat)
        table.Player(seat).SetMoney(seat % 2 == 1 ? 0 : 50);
    rules.currentPlayer = 1;
    const std::array<bool, 6> over{false, false, true, true, false, false};
    for (int first = 0; first <= 5; ++first)
        EXPECT_EQ(rules.IsPartyOver(40, first), over[static_cast<std::size_t>(first)])
            << "from seat " << first;
}

} // namespace
