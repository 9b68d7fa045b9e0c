// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvel/dialogs/Ranking.h"

#include <array>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

void PrintTo(const StatisticsRow& r, std::ostream* os) {
    *os << "{" << r.name << ", " << r.place << ", won " << r.victories << ", rolls " << r.rolls
        << ", " << r.money << "}";
}

namespace {

struct Seat {
    const char* name;
    int money;
    int victories;
    int rolls;
};

// Players own their labels and money stack, so they are filled in place.
void FillTable(std::array<CPlayer, 4>& players, const std::vector<Seat>& seats) {
    for (std::size_t i = 0; i < seats.size(); ++i) {
        players[i].SetName(seats[i].name);
        players[i].SetMoney(seats[i].money);
        players[i].SetNumberVictory(seats[i].victories);
        players[i].SetNumberRoll(seats[i].rolls);
    }
}

StatisticsRow Row(const Seat& s, const char* place) {
    return {s.name, place, s.victories, s.rolls, s.money};
}

struct RankingCase {
    const char* what;
    std::vector<Seat> seats; // seat 1 first
    std::vector<StatisticsRow> expected;
};

void PrintTo(const RankingCase& c, std::ostream* os) {
    *os << c.what;
}

class RankingTest : public testing::TestWithParam<RankingCase> {};

TEST_P(RankingTest, SortsAndNamesPlaces) {
    const auto& c = GetParam();
    std::array<CPlayer, 4> players;
    FillTable(players, c.seats);
    EXPECT_EQ(RankPlayers(players.data(), static_cast<int>(c.seats.size())), c.expected);
}

const Seat kYana{"Яна", 100, 1, 2}, kBoris{"Борис", 100, 1, 2}, kAnton{"Антон", 100, 1, 2},
    kVera{"Вера", 100, 1, 2};
const Seat kOneWin{"Олег", 250, 1, 0}, kThreeWins{"Тимур", 250, 3, 6}, kLowA{"Лев", 150, 0, 2},
    kLowB{"Ира", 150, 0, 2};
const Seat k100{"Сто", 100, 0, 0}, k200{"Двести", 200, 0, 0}, k300{"Триста", 300, 0, 0},
    k400{"Четыреста", 400, 0, 0};
const Seat kFiveRolls{"Петр", 200, 2, 5}, kThreeRolls{"Павел", 200, 2, 3};
const Seat kTop{"Max", 300, 2, 1}, kMidA{"Ann", 200, 1, 4}, kMidB{"Bob", 200, 1, 4},
    kLast{"Zed", 100, 0, 9};

INSTANTIATE_TEST_SUITE_P(
    Standings, RankingTest,
    testing::Values(RankingCase{"AllEqualKeepSeatOrder",
                                {kYana, kBoris, kAnton, kVera},
                                {Row(kYana, "первое"), Row(kBoris, "первое"), Row(kAnton, "первое"),
                                 Row(kVera, "первое")}},
                    RankingCase{"EqualMoneyMoreWinsFirst",
                                {kOneWin, kLowA, kThreeWins, kLowB},
                                {Row(kThreeWins, "первое"), Row(kOneWin, "второе"),
                                 Row(kLowA, "третье"), Row(kLowB, "третье")}},
                    RankingCase{"AllDifferent",
                                {k200, k400, k100, k300},
                                {Row(k400, "первое"), Row(k300, "второе"), Row(k200, "третье"),
                                 Row(k100, "четвертое")}},
                    RankingCase{"EqualMoneyAndWinsFewerRollsFirst",
                                {kFiveRolls, kThreeRolls},
                                {Row(kThreeRolls, "первое"), Row(kFiveRolls, "второе")}},
                    RankingCase{"TieDoesNotSkipAPlace",
                                {kLast, kMidA, kTop, kMidB},
                                {Row(kTop, "первое"), Row(kMidA, "второе"), Row(kMidB, "второе"),
                                 Row(kLast, "третье")}},
                    RankingCase{
                        "MoneyOutweighsWinsAndRolls",
                        {{"Ив", 100, 9, 0}, {"Ян", 110, 0, 50}},
                        {Row({"Ян", 110, 0, 50}, "первое"), Row({"Ив", 100, 9, 0}, "второе")}}),
    [](const testing::TestParamInfo<RankingCase>& info) { return info.param.what; });

TEST(RankPlayersTest, RanksOnlyTheFirstCountSeatsAndClampsCount) {
    std::array<CPlayer, 4> players;
    FillTable(players, {k100, k200, k300, k400});
    EXPECT_EQ(RankPlayers(players.data(), 2),
              (std::vector{Row(k200, "первое"), Row(k100, "второе")}));
    EXPECT_EQ(RankPlayers(players.data(), 9).size(), 4u);
    EXPECT_TRUE(RankPlayers(players.data(), 0).empty());
    EXPECT_TRUE(RankPlayers(players.data(), -1).empty());
    EXPECT_TRUE(RankPlayers(nullptr, 4).empty());
}

} // namespace
