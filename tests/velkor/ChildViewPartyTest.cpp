// SPDX-License-Identifier: GPL-3.0-or-later
// Whole parties of the game view as a model, from the first stake to the statistics: the
// parties of the build without a display, where the thread sanitizer watches them.
#include "tests/velkor/ChildViewFixture.h"

#include <ctime>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace {

struct PartyCase {
    bool difficult;
    bool animated;
    int capitalControl;
    int capital;
    // The second the party's first deal is shuffled from; each case's party has the user
    // rolling by himself and a deal that must be repeated.
    std::time_t dealt;
};

void PrintTo(const PartyCase& c, std::ostream* os) {
    *os << (c.difficult ? "difficult" : "easy") << (c.animated ? ", animated" : ", still") << ", "
        << c.capital;
}

class WholePartyTest : public ChildViewTest, public ::testing::WithParamInterface<PartyCase> {};

// A party runs from the first stake to "Партия закончена!!!" with the statistics shown, money
// moving only as the rules say, computers and the user moving back to back at tempo 0.
TEST_P(WholePartyTest, RunsToTheEndOfTheParty) {
    const PartyCase c = GetParam();
    MoveRecorder recorder;
    view.recorder = &recorder;
    Set(CPagePublicSetting::IDC_CHECK_DIFFICULTGAME, c.difficult);
    Set(CPagePublicSetting::IDC_CHECK_ANIM, c.animated);
    Set(CPagePublicSetting::IDC_SLIDER_RATE, 0);
    Set(c.capitalControl, 1);
    ASSERT_EQ(view.table.amountMoney, c.capital);
    ASSERT_EQ(view.table.rateGame, 0);
    PinnedDeals::From(c.dealt);
    StartParty(c.capital);
    ASSERT_TRUE(PlayParty());
    view.ledger.Check(view);

    EXPECT_EQ(view.ledger.failure, "");
    EXPECT_EQ(view.shakeFailure, "");
    EXPECT_EQ(view.clickFailure, "");
    EXPECT_GT(view.ledger.checks, 4 * view.rules.gameNumber);
    EXPECT_EQ(view.table.messageLine.GetText(), "Партия закончена!!!");
    EXPECT_TRUE(view.statistics.IsWindowVisible());
    EXPECT_EQ(view.statistics.GetGamesTotal(), view.rules.gameNumber);
    EXPECT_EQ(view.nextGameEnabled, 0);
    bool someoneOut = false;
    for (int seat = 1; seat <= 4; ++seat)
        someoneOut = someoneOut || view.table.Player(seat).GetMoney() <= 0;
    EXPECT_TRUE(someoneOut);
    EXPECT_EQ(frame.GetWindowText(),
              "Карточная игра Крамеля - Игра №" + std::to_string(view.rules.gameNumber));
    EXPECT_GT(view.ignoredClicks, 0);
    // The user rolled by himself: nothing asked him to move.
    EXPECT_GT(view.userRolls, 0) << view.ledger.rollsSeen << " rolls seen";
    EXPECT_EQ(view.userRollsWithText, 0);
    EXPECT_GT(PinnedDeals::Shuffles(), view.rules.gameNumber) << "no deal was repeated";
    Settle();
}

// The user resizes the window and opens the names dialog all through a party: each step keeps
// the table to itself (the thread sanitizer watches), the money moves as the rules say, and
// the table ends laid out for the last size asked for.
TEST_F(ChildViewTest, ResizesAndRenamesDuringAPartyWaitForTheSteps) {
    Set(CPagePublicSetting::IDC_CHECK_DIFFICULTGAME, 1);
    Set(CPagePublicSetting::IDC_CHECK_ANIM, 1);
    Set(CPagePublicSetting::IDC_SLIDER_RATE, 0);
    Set(CPagePublicSetting::IDC_RADIO_MONEY100, 1);
    StartParty(100);
    int slice = 0;
    platform::Size last{800, 600};
    ASSERT_TRUE(PlayParty([&] {
        ++slice;
        last = slice % 2 ? platform::Size{900, 700} : platform::Size{760, 560};
        view.OnSize(last.cx, last.cy);
        if (slice % 7 == 0)
            view.OnCommand(CChildView::ID_PLAYERS);
    }));
    loop.ProcessPending();
    EXPECT_EQ(view.ledger.failure, "");
    EXPECT_GT(slice, 10);
    EXPECT_EQ(view.table.GetBankPos(), (platform::Point{10, last.cy - 54}));
    EXPECT_EQ(view.table.Player(1).GetPos().y, last.cy - 96);
    Settle();
}

INSTANTIATE_TEST_SUITE_P(
    BothModes, WholePartyTest,
    ::testing::Values(
        PartyCase{false, false, CPagePublicSetting::IDC_RADIO_MONEY100, 100, 1700001071},
        PartyCase{true, false, CPagePublicSetting::IDC_RADIO_MONEY100, 100, 1700001096},
        PartyCase{true, true, CPagePublicSetting::IDC_RADIO_MONEY100, 100, 1700001097}),
    [](const ::testing::TestParamInfo<PartyCase>& info) {
        return std::string(info.param.difficult ? "Difficult" : "Easy") +
               (info.param.animated ? "Animated" : "Still") + std::to_string(info.param.capital);
    });

} // namespace
