// The game view as a model: whole parties played through its messages, commands and timers,
// with the message loop driven by the test and the steps on their own threads. The user's
// clicks are the card windows' own click messages; the message window answers as a user who
// closes it ("Нет" to the new-party question).
#include "platform/core/MessageLoop.h"
#include "tarvel/dialogs/Registry.h"
#include "tests/velkor/ViewTesting.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

using namespace std::chrono_literals;
using platform::WM_PUBLIC_SETTING;

namespace {

// The settings files of the build with a display go to a folder of this process.
const std::filesystem::path kConfig = [] {
    auto dir =
        std::filesystem::temp_directory_path() / ("velkor-view-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    ::setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    return dir;
}();

struct RemoveConfig {
    ~RemoveConfig() {
        std::error_code ignored;
        std::filesystem::remove_all(kConfig, ignored);
    }
} removeConfig;

class ChildViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(frame.CreateWnd(nullptr, {0, 0, 800, 650}));
        ASSERT_TRUE(view.Create(&frame, {0, 0, 800, 600}));
        view.OnSize(800, 600);
    }
    void TearDown() override { view.Shutdown(); }
    // Nothing runs any more: the steps are joined and the bank's blink is over.
    void Settle() {
        view.Shutdown();
        for (int slice = 0; slice < 1000 && !view.IsIdle(); ++slice)
            loop.RunUntil([this] { return view.IsIdle(); }, 5ms);
        view.recorder = nullptr;
    }

    void Set(int control, int value) {
        view.SendMessage(WM_PUBLIC_SETTING, static_cast<platform::WPARAM>(control), value);
    }

    // Runs the loop, playing the user's first playable card whenever he is to move, until
    // done() holds; false when it did not within the time.
    bool Play(const std::function<bool()>& done, std::chrono::seconds limit = 240s) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            if (done())
                return true;
            if (CCard* card = PlayableUserCard(view))
                card->OnLButtonDown(platform::MK_LBUTTON, {5, 5});
            loop.RunUntil(done, 20ms);
        }
        return done();
    }

    bool PartyOver() { return view.partyEnded == 1 && view.IsIdle(); }

    // Plays the party to its end, going on to every next game.
    bool PlayParty() {
        return Play([this] {
            if (view.nextGameEnabled == 1 && view.IsIdle())
                view.OnCommand(CChildView::ID_NEXT_GAME);
            return PartyOver();
        });
    }

    void StartParty(int capital) {
        view.ledger.StartParty(4, capital);
        view.OnCommand(CChildView::ID_NEW_PARTY);
    }

    platform::MessageLoop loop;
    platform::Wnd frame;
    ObservedView view;
};

struct PartyCase {
    bool difficult;
    bool animated;
    int capitalControl;
    int capital;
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
    // The user rolled by himself: nothing asked him to move.
    EXPECT_GT(view.userRolls, 0);
    EXPECT_EQ(view.userRollsWithText, 0);
    EXPECT_GT(view.ignoredClicks, 0);
    Settle();
}

INSTANTIATE_TEST_SUITE_P(
    BothModes, WholePartyTest,
    ::testing::Values(PartyCase{false, false, CPagePublicSetting::IDC_RADIO_MONEY100, 100},
                      PartyCase{true, false, CPagePublicSetting::IDC_RADIO_MONEY100, 100},
                      PartyCase{true, true, CPagePublicSetting::IDC_RADIO_MONEY100, 100}),
    [](const ::testing::TestParamInfo<PartyCase>& info) {
        return std::string(info.param.difficult ? "Difficult" : "Easy") +
               (info.param.animated ? "Animated" : "Still") + std::to_string(info.param.capital);
    });

// Across games the title counts them, and the rolls of every seat shake its hand.
TEST_F(ChildViewTest, TitleCountsTheGamesAndRollsShakeTheHands) {
    MoveRecorder recorder;
    view.recorder = &recorder;
    Set(CPagePublicSetting::IDC_CHECK_ANIM, 0);
    Set(CPagePublicSetting::IDC_SLIDER_RATE, 0);
    Set(CPagePublicSetting::IDC_RADIO_MONEY300, 1);
    StartParty(300);
    ASSERT_TRUE(Play([this] {
        if (view.nextGameEnabled == 1 && view.IsIdle())
            view.OnCommand(CChildView::ID_NEXT_GAME);
        return view.titles.count(3) == 1 || PartyOver();
    }));
    ASSERT_EQ(view.titles.count(3), 1u) << "the party ended before its third game";
    EXPECT_EQ(view.titles[3], "Карточная игра Крамеля - Игра №3");
    EXPECT_EQ(view.shakeFailure, "");
    EXPECT_GT(view.shakesChecked, 0) << view.ledger.rollsSeen << " rolls seen";
    EXPECT_EQ(view.ledger.failure, "");
    Settle();
}

// A card that may not be laid says so; after the temporary text the user is asked again and
// nothing else has changed.
TEST_F(ChildViewTest, RefusedCardSaysSoAndTheTurnStays) {
    Set(CPagePublicSetting::IDC_SLIDER_RATE, 0);
    StartParty(100);
    CCard* refused = nullptr;
    // The user plays his turns until one of them offers a card he may not lay.
    ASSERT_TRUE(Play([&] {
        if (view.nextGameEnabled == 1 && view.IsIdle())
            view.OnCommand(CChildView::ID_NEXT_GAME);
        return (refused = RefusedUserCard(view)) != nullptr;
    }));
    const int money = view.table.Player(1).GetMoney();
    refused->OnLButtonDown(platform::MK_LBUTTON, {5, 5});
    // The step ends without a message to the loop: look often, before the text's timer.
    for (int slice = 0; slice < 500 && !view.IsIdle(); ++slice)
        loop.RunUntil([&] { return view.IsIdle(); }, 2ms);
    ASSERT_TRUE(view.IsIdle());
    EXPECT_EQ(view.table.messageLine.GetText(), "Этой картой ходить нельзя!");
    EXPECT_TRUE(view.table.messageLine.IsTextShown());
    EXPECT_EQ(refused->state, CCard::kInHand);
    ASSERT_TRUE(loop.RunUntil([&] { return view.table.messageLine.GetText() == "Ваш ход!"; }, 3s));
    EXPECT_TRUE(view.awaitingUser);
    EXPECT_EQ(view.rules.currentPlayer, 1);
    EXPECT_EQ(view.table.Player(1).GetMoney(), money);
    // The turn is still his: a playable card is taken.
    CCard* card = PlayableUserCard(view);
    ASSERT_NE(card, nullptr);
    card->OnLButtonDown(platform::MK_LBUTTON, {5, 5});
    ASSERT_TRUE(Play([&] { return view.IsIdle() && card->state == CCard::kOnTable; }, 5s));
}

// The next game asked for while the winner's coins still fly cuts them short; the game
// starts once everything is idle, with the stop released and no money lost.
TEST_F(ChildViewTest, NextGameDuringThePayoutCutsItShort) {
    Set(CPagePublicSetting::IDC_SLIDER_RATE, 0);
    Set(CPagePublicSetting::IDC_CHECK_ANIM, 0);
    Set(CPagePublicSetting::IDC_RADIO_MONEY300, 1);
    StartParty(300);
    ASSERT_TRUE(Play([this] { return view.nextGameEnabled == 1 || PartyOver(); }));
    ASSERT_FALSE(PartyOver());
    ASSERT_FALSE(view.IsIdle()) << "the payout was over before the command";
    view.OnCommand(CChildView::ID_NEXT_GAME);
    EXPECT_TRUE(view.stopRequested);
    EXPECT_TRUE(CMoney::staticStopProcess);
    EXPECT_EQ(view.nextGameEnabled, 0);
    ASSERT_TRUE(Play([this] { return view.titles.count(2) == 1; }));
    EXPECT_FALSE(view.stopRequested);
    EXPECT_FALSE(CCard::staticStopProcess);
    EXPECT_FALSE(CMoney::staticStopProcess);
    EXPECT_EQ(view.ledger.failure, "");
    EXPECT_EQ(view.table.bank.GetMoney(), 40) << "the stakes of the second game alone";
}

// A new party asked for during a party asks first; "Нет" leaves the party as it was.
TEST_F(ChildViewTest, NewPartyDuringAPartyAsksAndNoChangesNothing) {
    Set(CPagePublicSetting::IDC_SLIDER_RATE, 0);
    StartParty(100);
    ASSERT_TRUE(Play([this] { return view.ledger.checks >= 6; }));
    view.OnCommand(CChildView::ID_NEW_PARTY);
    EXPECT_FALSE(view.stopRequested);
    EXPECT_EQ(view.partyEnded, 0);
    ASSERT_TRUE(Play([this] { return view.ledger.checks >= 12 || PartyOver(); }));
    EXPECT_EQ(view.ledger.failure, "") << "the party was reset";
    EXPECT_EQ(view.rules.gameNumber, view.titles.rbegin()->first);
}

// Before any party the next-game command is not offered and does nothing.
TEST_F(ChildViewTest, NextGameIsOfferedOnlyAfterAGameThatDidNotEndTheParty) {
    EXPECT_FALSE(view.IsCommandEnabled(CChildView::ID_NEXT_GAME));
    EXPECT_TRUE(view.IsCommandEnabled(CChildView::ID_NEW_PARTY));
    view.OnCommand(CChildView::ID_NEXT_GAME);
    loop.RunFor(50ms);
    EXPECT_EQ(view.rules.gameNumber, 0);
    EXPECT_TRUE(view.IsIdle());
    EXPECT_EQ(view.table.messageLine.GetText(), "Господа ставки!");
}

// A first start without stored settings, and a stored tempo.
TEST_F(ChildViewTest, FirstStartHasTheDefaultNamesAndTempo) {
    EXPECT_EQ(view.table.Player(2).GetName(), "Евлампий");
    EXPECT_EQ(view.table.Player(3).GetName(), "Кирилл");
    EXPECT_EQ(view.table.Player(4).GetName(), "Кузьма");
    EXPECT_EQ(view.table.rateGame, 750);
    EXPECT_EQ(view.table.sheet->pagePublicSetting.GetSliderPos(), 750);
    EXPECT_FALSE(view.table.difficultGame);
    for (int seat = 1; seat <= 4; ++seat)
        EXPECT_EQ(view.table.Player(seat).GetMoney(), view.table.amountMoney);
}

TEST_F(ChildViewTest, StoredSettingsComeBackInTheNextView) {
    {
        const auto key = platform::RegistryKey::Open(CChildView::kRegistryKey);
        ASSERT_TRUE(key);
        Util_WriteIntRegKey(key.get(), "RateGame", 200);
    }
    {
        platform::Wnd otherFrame;
        otherFrame.CreateWnd(nullptr, {0, 0, 800, 650});
        CChildView other;
        ASSERT_TRUE(other.Create(&otherFrame, {0, 0, 800, 600}));
        EXPECT_EQ(other.table.rateGame, 200);
        EXPECT_EQ(other.table.sheet->pagePublicSetting.GetSliderPos(), 1300);
        other.SendMessage(WM_PUBLIC_SETTING, CPagePublicSetting::IDC_CHECK_DIFFICULTGAME, 1);
        other.table.Player(3).SetName("Фёкла");
        other.OnDestroy();
    }
    platform::Wnd lastFrame;
    lastFrame.CreateWnd(nullptr, {0, 0, 800, 650});
    CChildView last;
    ASSERT_TRUE(last.Create(&lastFrame, {0, 0, 800, 600}));
    EXPECT_TRUE(last.table.difficultGame);
    EXPECT_TRUE(
        last.table.sheet->pagePublicSetting.IsChecked(CPagePublicSetting::IDC_CHECK_DIFFICULTGAME));
    EXPECT_EQ(last.table.rateGame, 200);
    EXPECT_EQ(last.table.Player(3).GetName(), "Фёкла");
}

} // namespace
