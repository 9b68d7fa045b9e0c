// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/velkor/GameSimulation.h"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace {

// Watches a simulated party through its hooks and keeps the first broken invariant. The
// checks use their own reading of the rules, not the rules' functions.
class PartyWatch {
public:
    explicit PartyWatch(CGameSimulation& sim) : sim(sim), n(sim.table.numberPlayers) {
        startTotal = n * sim.amountMoney;
        auto& h = sim.hooks;
        h.moneyMoved = [this] { CheckMoney(); };
        h.dealt = [this] { CheckDeal(); };
        h.beforeLay = [this](const CCard& card) { CheckChosen(card); };
        h.afterLay = [this](const CCard& card, bool last) { CheckLaid(card, last); };
        h.beforeRoll = [this](int seat) { CheckRoll(seat); };
        h.gameEnded = [this](int winner, bool over) { CheckGameEnd(winner, over); };
    }

    std::string failure;
    int rolls = 0;

private:
    void Fail(const std::string& what) {
        if (failure.empty()) {
            std::ostringstream s;
            s << "game " << sim.rules.gameNumber << ", seat " << sim.rules.currentPlayer << ": "
              << what;
            failure = s.str();
        }
    }

    int HandSize(int seat) const {
        int count = 0;
        for (int i = 0; i < CPack::kCards; ++i) {
            const CCard* c = sim.table.pack.GetCard(i);
            count += c->state == CCard::kInHand && c->owner == seat;
        }
        return count;
    }

    // For each suit the lowest and highest rank on the table, 0 when not open; false when a
    // row is not one unbroken run through the nine.
    bool Rows(std::array<int, 5>& low, std::array<int, 5>& high) const {
        std::array<int, 5> count{};
        low.fill(10);
        high.fill(0);
        for (int i = 0; i < CPack::kCards; ++i) {
            const CCard* c = sim.table.pack.GetCard(i);
            if (c->state != CCard::kOnTable)
                continue;
            ++count[c->suit];
            low[c->suit] = std::min(low[c->suit], c->rank);
            high[c->suit] = std::max(high[c->suit], c->rank);
        }
        for (int s = 1; s <= 4; ++s) {
            if (count[s] == 0) {
                low[s] = high[s] = 0;
                continue;
            }
            if (low[s] > 4 || high[s] < 4 || high[s] - low[s] + 1 != count[s])
                return false;
        }
        return true;
    }

    bool Fits(const CCard& card) const {
        std::array<int, 5> low{}, high{};
        Rows(low, high);
        if (card.rank == 4)
            return high[card.suit] == 0;
        return high[card.suit] != 0 &&
               (card.rank == low[card.suit] - 1 || card.rank == high[card.suit] + 1);
    }

    bool TableEmpty() const {
        std::array<int, 5> low{}, high{};
        Rows(low, high);
        return std::all_of(high.begin() + 1, high.end(), [](int h) { return h == 0; });
    }

    // Money only changes hands, except the 10 that a player out of money loses on a roll.
    void CheckMoney() {
        int total = sim.bank + lostOnRolls;
        for (int seat = 1; seat <= n; ++seat)
            total += sim.table.Player(seat).GetMoney();
        if (total != startTotal)
            Fail("money + bank + lost " + std::to_string(total) +
                 " != " + std::to_string(startTotal));
    }

    void CheckDeal() {
        for (int seat = 1; seat <= n; ++seat) {
            if (HandSize(seat) != CPack::kCards / n)
                Fail("hand of " + std::to_string(HandSize(seat)) + " cards");
            for (int rank : {4, 9}) {
                int held = 0;
                for (int suit = 1; suit <= 4; ++suit)
                    held += Holds(seat, suit, rank);
                if (held == 4)
                    Fail("four of rank " + std::to_string(rank) + " in one hand");
            }
        }
    }

    bool Holds(int seat, int suit, int rank) const {
        for (int i = 0; i < CPack::kCards; ++i) {
            const CCard* c = sim.table.pack.GetCard(i);
            if (c->suit == suit && c->rank == rank)
                return c->state == CCard::kInHand && c->owner == seat;
        }
        return false;
    }

    void CheckChosen(const CCard& card) {
        int mover = sim.rules.currentPlayer;
        if (card.state != CCard::kInHand || card.owner != mover)
            Fail("chosen card not in the mover's hand");
        if (!Fits(card))
            Fail("laid a card that does not fit");
        if (sim.rules.gameNumber == 1 && TableEmpty() && !(card.suit == 4 && card.rank == 4))
            Fail("the party did not open with the nine of suit 4");
        if (sim.rules.playableCards.size() > CGameRules::kMaxPlayable)
            Fail("playable list too long");
        if (mover == 1 && sim.rules.CheckUserChoice(&card) != CGameRules::Choice::Accepted)
            Fail("the user's pick of a fitting card was not accepted");
    }

    void CheckLaid(const CCard& card, bool last) {
        std::array<int, 5> low{}, high{};
        if (card.state != CCard::kOnTable)
            Fail("laid card not on the table");
        if (!Rows(low, high))
            Fail("a table row is broken");
        int emptyHands = 0;
        for (int seat = 1; seat <= n; ++seat)
            emptyHands += HandSize(seat) == 0;
        if (last != (HandSize(card.owner) == 0) || emptyHands != (last ? 1 : 0))
            Fail("game end does not match the empty hands");
    }

    void CheckRoll(int seat) {
        ++rolls;
        if (sim.table.Player(seat).GetMoney() <= 0)
            lostOnRolls += CGameRules::kStake;
        if (HandSize(seat) == 0)
            Fail("a player without cards rolls");
        for (int i = 0; i < CPack::kCards; ++i) {
            const CCard* c = sim.table.pack.GetCard(i);
            if (c->state == CCard::kInHand && c->owner == seat && Fits(*c))
                Fail("rolled while holding a fitting card");
        }
    }

    void CheckGameEnd(int winner, bool over) {
        if (HandSize(winner) != 0)
            Fail("the winner still holds cards");
        bool expected = false;
        for (int seat = 1; seat <= n; ++seat) {
            int money = sim.table.Player(seat).GetMoney();
            if (money <= 0) {
                expected = !(seat == winner && sim.bank + money > 0);
                break;
            }
        }
        if (over != expected)
            Fail("party end test says " + std::to_string(over));
    }

    CGameSimulation& sim;
    int n;
    int startTotal = 0;
    int lostOnRolls = 0;
};

class GameSimulationTest : public testing::TestWithParam<int> {};

TEST_P(GameSimulationTest, WholePartiesKeepTheRules) {
    // Two players of the easy game win in turn for long stretches (the first move weighs
    // much): parties of a few hundred games are usual even with the smallest capital.
    constexpr int kMoney = 100;
    constexpr int kMaxGames = 5000;
    const int players = GetParam();
    int redeals = 0;
    unsigned seed = 1000 * players;
    for (bool difficult : {false, true})
        for (int first = 1; first <= players; ++first)
            for (int round = 0; round < 2; ++round) {
                seed += 7919;
                SCOPED_TRACE(testing::Message() << "difficult " << difficult << ", first seat "
                                                << first << ", seed " << seed);
                CGameSimulation sim(players, kMoney, seed);
                sim.difficultGame = difficult;
                sim.rules.currentPlayer = first;
                PartyWatch watch(sim);

                ASSERT_TRUE(sim.PlayParty(kMaxGames)) << watch.failure;
                EXPECT_EQ(watch.failure, "");
                int rolls = 0;
                for (int seat = 1; seat <= players; ++seat)
                    rolls += sim.table.Player(seat).GetNumberRoll();
                EXPECT_EQ(rolls, watch.rolls);
                redeals += sim.redeals;
            }
    // Two hands of 18 draw four nines or four aces in about one deal in five.
    if (players == 2) {
        EXPECT_GT(redeals, 0) << "the redeal was never taken";
    }
}

INSTANTIATE_TEST_SUITE_P(Players, GameSimulationTest, testing::Values(2, 3, 4));

} // namespace
