// SPDX-License-Identifier: GPL-3.0-or-later
// The game view as a model: its commands, the user's refused card, the payout cut short, the
// new-party question, the boxes of a view that has gone and the settings.
#include "tarvel/dialogs/Registry.h"
#include "tests/velkor/ChildViewFixture.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace std::chrono_literals;
using platform::WM_PUBLIC_SETTING;

namespace {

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
        // Games can go by without a roll: play on until one has been seen too.
        return (view.titles.count(3) == 1 && view.shakesChecked > 0) || PartyOver();
    }));
    ASSERT_EQ(view.titles.count(3), 1u) << "the party ended before its third game";
    EXPECT_EQ(view.titles[3], "Карточная игра Крамеля - Игра №3");
    EXPECT_EQ(view.shakeFailure, "");
    EXPECT_GT(view.shakesChecked, 0) << view.ledger.rollsSeen << " rolls seen";
    EXPECT_EQ(view.ledger.failure, "");
    Settle();
}

// Every step of a party animates on the view's loop: the waits of the glides, turns, coin
// flights and the party's end come on the loop's thread, which the test drives, and on no
// step thread (the coin's spin and the bank's blink keep theirs).
TEST_F(ChildViewTest, TheStepsOfAPartyWaitOnTheLoopsThreadOnly) {
    Set(CPagePublicSetting::IDC_SLIDER_RATE, 0);
    const std::thread::id loopThread = std::this_thread::get_id();
    const std::vector<timing::milliseconds> stepWaits = {
        timing::kMoveStepWait, timing::kTurnStepWait, timing::kCoinStepWait,
        timing::kPartyOverPause};
    std::atomic<int> loopWaits{0};
    std::atomic<int> stepThreadWaits{0};
    timing::SetWaitHook([&](timing::milliseconds d) {
        if (std::this_thread::get_id() == loopThread)
            ++loopWaits;
        else if (std::find(stepWaits.begin(), stepWaits.end(), d) != stepWaits.end())
            ++stepThreadWaits;
    });
    StartParty(100);
    ASSERT_TRUE(PlayParty());
    timing::SetWaitHook({});
    EXPECT_GT(view.ledger.rollsSeen, 0);
    EXPECT_GT(loopWaits.load(), 0);
    EXPECT_EQ(stepThreadWaits.load(), 0);
    EXPECT_EQ(view.ledger.failure, "");
    Settle();
}

// A resize while a step moves the cards leaves the table to the step: the message line takes
// its new place at once, the hands and the bank keep theirs until the step has ended, and then
// the table is laid out for the new size.
TEST_F(ChildViewTest, ResizeDuringAStepWaitsForItsEnd) {
    Set(CPagePublicSetting::IDC_SLIDER_RATE, 0);
    StartParty(100);
    ASSERT_TRUE(Play([this] { return PlayableUserCard(view) != nullptr; }));
    bool held = false;
    bool hold = true;
    timing::SetHoldHook([&] {
        held = true;
        return hold;
    });
    CCard* laid = PlayableUserCard(view);
    laid->OnLButtonDown(platform::MK_LBUTTON, {5, 5});
    ASSERT_TRUE(loop.RunUntil([&] { return held; }, 10s));
    std::vector<std::pair<CCard*, platform::Point>> homes;
    for (int seat = 1; seat <= 4; ++seat)
        for (CCard* card : HandOf(view, seat))
            if (card != laid)
                homes.emplace_back(card, card->GetCardPos());
    const platform::Point bank = view.table.GetBankPos();
    const platform::Point line = view.table.messageLine.GetTextRect().TopLeft();

    view.OnSize(1000, 750);
    loop.ProcessPending();
    EXPECT_NE(view.table.messageLine.GetTextRect().TopLeft(), line);
    EXPECT_EQ(view.table.GetBankPos(), bank);
    for (const auto& [card, home] : homes)
        EXPECT_EQ(card->GetCardPos(), home);

    hold = false;
    ASSERT_TRUE(
        loop.RunUntil([&] { return view.IsIdle() && view.table.GetBankPos() != bank; }, 10s));
    EXPECT_EQ(view.table.GetBankPos(), (platform::Point{10, 750 - 54}));
    for (CCard* card : HandOf(view, 1))
        EXPECT_EQ(card->GetCardPos().y, 750 - 98);
    EXPECT_EQ(laid->state, CCard::kOnTable);
    EXPECT_EQ(laid->GetCardPos(), view.table.GetTableCardsPos(laid->suit, laid->rank));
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
    // The winner's coins are held in flight until the command stops them.
    timing::SetHoldHook(
        [&] { return view.nextGameEnabled == 1 && !view.table.coin.staticStopProcess; });
    StartParty(300);
    ASSERT_TRUE(Play([this] { return view.nextGameEnabled == 1 || PartyOver(); }));
    ASSERT_FALSE(PartyOver());
    ASSERT_FALSE(view.IsIdle()) << "the payout was over before the command";
    view.OnCommand(CChildView::ID_NEXT_GAME);
    timing::SetHoldHook({});
    EXPECT_TRUE(view.stopRequested);
    EXPECT_TRUE(view.table.coin.staticStopProcess);
    EXPECT_EQ(view.nextGameEnabled, 0);
    ASSERT_TRUE(Play([this] { return view.titles.count(2) == 1; }));
    EXPECT_FALSE(view.stopRequested);
    EXPECT_FALSE(view.table.pack.animations.staticStopProcess);
    EXPECT_FALSE(view.table.coin.staticStopProcess);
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

// A view that has gone asks nobody: the box a stopped step still asks for, and any box after
// it, answers 0 at once instead of the answer of a user who closes it.
TEST_F(ChildViewTest, GoneViewAnswersEveryBoxWithZero) {
    view.AskOnceStopped();
    view.Shutdown();
    EXPECT_EQ(view.lateBoxAnswer, CMessageBox::kEnded);
    EXPECT_EQ(view.table.MessageWnd("Начать новую партию?\nДанная партия будет прервана!",
                                    static_cast<int>(CMessageBox::kYesNo)),
              CMessageBox::kEnded);
    EXPECT_TRUE(view.IsIdle());
}

// Before any party the next-game command is not offered and does nothing.
TEST_F(ChildViewTest, NextGameIsOfferedOnlyAfterAGameThatDidNotEndTheParty) {
    EXPECT_FALSE(view.IsCommandEnabled(CChildView::ID_NEXT_GAME));
    EXPECT_TRUE(view.IsCommandEnabled(CChildView::ID_NEW_PARTY));
    view.OnCommand(CChildView::ID_NEXT_GAME);
    // A game would have been started as a step by now, and the stop would have armed a timer.
    EXPECT_EQ(view.busySteps, 0);
    EXPECT_FALSE(view.stopRequested);
    loop.ProcessPending();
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

// A stored computer name is taken when it has at most 11 characters, counted as letters and
// not as bytes; a longer or empty one is not the program's and gives the seat's default name.
TEST_F(ChildViewTest, StoredComputerNamesLongerThanElevenCharactersGiveTheDefaults) {
    struct Case {
        const char* stored;
        bool kept;
    };
    const char* values[] = {"NameComp1", "NameComp2", "NameComp3"};
    const char* defaults[] = {"Евлампий", "Кирилл", "Кузьма"};
    for (const Case c : {Case{"Аристарховна", false},
                         {"Maximilianus", false},
                         {"Аристархова", true},
                         {"Maximiliano", true},
                         {"", false}}) {
        {
            const auto key = platform::RegistryKey::Open(CChildView::kRegistryKey);
            ASSERT_TRUE(key);
            for (const char* value : values)
                Util_WriteStringRegKey(key.get(), value, c.stored);
        }
        platform::Wnd otherFrame;
        otherFrame.CreateWnd(nullptr, {0, 0, 800, 650});
        CChildView other;
        ASSERT_TRUE(other.Create(&otherFrame, {0, 0, 800, 600}));
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(other.table.Player(k + 2).GetName(), c.kept ? c.stored : defaults[k])
                << values[k] << " = \"" << c.stored << '"';
    }
    const auto key = platform::RegistryKey::Open(CChildView::kRegistryKey);
    for (const char* value : values)
        Util_DeleteRegValue(key.get(), value);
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
