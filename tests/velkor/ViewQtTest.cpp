// SPDX-License-Identifier: GPL-3.0-or-later
// The game view on the display, played as a person would: clicks on the card widgets, the
// boxes answered with their buttons, and screenshots of the table at the moments a player
// looks at it.
#include "platform/core/MessageLoop.h"
#include "platform/qt/Display.h"
#include "tests/Pace.h"
#include "tests/qt/BoxAnswerer.h"
#include "tests/velkor/ViewTesting.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <thread>

namespace {

class ViewQtTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(frame.CreateWnd(nullptr, {0, 0, 800, 600}));
        ASSERT_TRUE(view.Create(&frame, {0, 0, 800, 600}));
        display.WidgetOf(&frame)->show();
        loop.ProcessPending();
        Set(CPagePublicSetting::IDC_SLIDER_RATE, 0);
    }
    void TearDown() override { view.Shutdown(); }

    void Set(int control, int value) {
        view.SendMessage(platform::WM_PUBLIC_SETTING, static_cast<platform::WPARAM>(control),
                         value);
    }

    void Click(CCard& card) {
        QTest::mouseClick(display.WidgetOf(&card), Qt::LeftButton, {}, QPoint(10, 10));
    }

    // Runs the display, the user laying his first playable card, until done() holds.
    bool Play(const std::function<bool()>& done, int limitMs = 240000) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < limitMs) {
            if (done())
                return true;
            if (CCard* card = PlayableUserCard(view))
                Click(*card);
            QTest::qWait(5);
        }
        return done();
    }

    bool PlayParty() {
        return Play([this] {
            if (view.nextGameEnabled == 1 && view.IsIdle())
                view.OnCommand(CChildView::ID_NEXT_GAME);
            return view.partyEnded == 1 && view.IsIdle();
        });
    }

    void Shot(const QString& name) {
        loop.ProcessPending();
        QDir().mkpath(VELKOR_SCREENSHOT_DIR);
        EXPECT_TRUE(display.WidgetOf(&frame)->grab().save(QString(VELKOR_SCREENSHOT_DIR "/") +
                                                          name + ".png"));
    }

    TestPace pace;
    PinnedDeals deals{kOpeningSecond};
    platform::MessageLoop loop;
    platform::qt::Display display{loop};
    BoxAnswerer answerer;
    platform::Wnd frame;
    ObservedView view;
};

// A whole party with everything animated: the start, the deal, the user's turn, a roll, a
// won game and the statistics at the end, each photographed as it shows.
TEST_F(ViewQtTest, AnimatedPartyRunsToItsEndWithTheStatistics) {
    Set(CPagePublicSetting::IDC_CHECK_ANIM, 1);
    Set(CPagePublicSetting::IDC_CHECK_DIFFICULTGAME, 1);
    Set(CPagePublicSetting::IDC_RADIO_MONEY100, 1);
    Shot("velkor-start");
    // A party in which the user rolls and a deal is repeated.
    PinnedDeals::From(1700001096);
    view.ledger.StartParty(4, 100);
    view.OnCommand(CChildView::ID_NEW_PARTY);
    std::set<std::string> taken;
    const auto once = [&](const char* name, bool now) {
        if (now && taken.insert(name).second)
            Shot(name);
    };
    ASSERT_TRUE(Play([&] {
        const bool idle = view.IsIdle();
        once("velkor-dealt", view.ledger.checks == 1);
        once("velkor-your-turn", idle && view.awaitingUser);
        once("velkor-roll", view.userRolls > 0 && !idle);
        once("velkor-won", idle && view.nextGameEnabled == 1);
        if (view.nextGameEnabled == 1 && idle)
            view.OnCommand(CChildView::ID_NEXT_GAME);
        return view.partyEnded == 1 && idle;
    }));
    loop.ProcessPending();
    Shot("velkor-party-over");
    view.ledger.Check(view);
    EXPECT_EQ(view.ledger.failure, "");
    EXPECT_EQ(view.clickFailure, "");
    EXPECT_GT(view.userRolls, 0);
    EXPECT_EQ(view.userRollsWithText, 0);
    EXPECT_GT(PinnedDeals::Shuffles(), view.rules.gameNumber) << "no deal was repeated";
    // The repeated deal said so in the message window, which the user closed.
    EXPECT_TRUE(std::any_of(answerer.texts.begin(), answerer.texts.end(), [](const QString& t) {
        return t.endsWith(QStringLiteral("Сдать карты заново!"));
    }));
    EXPECT_EQ(view.table.messageLine.GetText(), "Партия закончена!!!");
    EXPECT_TRUE(display.WidgetOf(&view.statistics)->isVisible());
    EXPECT_EQ(view.statistics.GetGamesTotal(), view.rules.gameNumber);
}

TEST_F(ViewQtTest, StillPartyRunsToItsEnd) {
    Set(CPagePublicSetting::IDC_CHECK_ANIM, 0);
    Set(CPagePublicSetting::IDC_RADIO_MONEY100, 1);
    PinnedDeals::From(1700001071);
    view.ledger.StartParty(4, 100);
    view.OnCommand(CChildView::ID_NEW_PARTY);
    ASSERT_TRUE(PlayParty());
    loop.ProcessPending(); // what the last step showed
    view.ledger.Check(view);
    EXPECT_EQ(view.ledger.failure, "");
    EXPECT_EQ(view.table.messageLine.GetText(), "Партия закончена!!!");
    EXPECT_TRUE(display.WidgetOf(&view.statistics)->isVisible());
}

// During a party the new-party command asks: "Нет" changes nothing, "Да" stops the game and
// starts a new party once all is idle.
TEST_F(ViewQtTest, NewPartyDuringAPartyAsksFirst) {
    Set(CPagePublicSetting::IDC_CHECK_ANIM, 0);
    Set(CPagePublicSetting::IDC_RADIO_MONEY300, 1);
    view.ledger.StartParty(4, 300);
    view.OnCommand(CChildView::ID_NEW_PARTY);
    ASSERT_TRUE(Play([this] { return view.ledger.checks >= 8; }));

    answerer.answer = "Нет";
    view.OnCommand(CChildView::ID_NEW_PARTY);
    answerer.answer = "ОК"; // for a deal that must be repeated
    ASSERT_FALSE(answerer.texts.empty());
    EXPECT_EQ(answerer.texts.back().toStdString(),
              "Начать новую партию?\nДанная партия будет прервана!");
    EXPECT_FALSE(view.stopRequested);
    ASSERT_TRUE(Play([this] { return view.ledger.checks >= 14; }));
    EXPECT_EQ(view.ledger.failure, "");

    // Asked while the user's move runs, whose end arms a turn after the stop: that turn is the
    // old party's and must not run beside the new party's start. The move is held until then.
    ASSERT_TRUE(Play([this] { return PlayableUserCard(view) != nullptr; }));
    Set(CPagePublicSetting::IDC_CHECK_ANIM, 1);
    bool held = false;
    timing::SetHoldHook([&] {
        held = true;
        return !view.table.pack.animations.staticStopProcess;
    });
    Click(*PlayableUserCard(view));
    ASSERT_TRUE(QTest::qWaitFor([&] { return held; }, 10000));
    answerer.answer = "Да";
    view.OnCommand(CChildView::ID_NEW_PARTY);
    answerer.answer = "ОК";
    timing::SetHoldHook({});
    EXPECT_TRUE(view.stopRequested);
    // The turn tick still armed is swallowed, so the next check is the new party's.
    view.ledger.StartParty(4, 300);
    // The new party's first turn: game 1 again, the bank holding the four stakes alone.
    const std::size_t before = view.ticks.size();
    ASSERT_TRUE(Play([&] { return view.ticks.size() > before; }));
    const ObservedView::Tick first = view.ticks[before];
    EXPECT_EQ(first.game, 1);
    EXPECT_EQ(first.bank, 40);
    EXPECT_EQ(first.rolls, 0);
    EXPECT_EQ(first.wins, 0);
    EXPECT_FALSE(view.stopRequested);
    EXPECT_EQ(view.ledger.failure, "");
}

// A box that a step asks for after the stop, while the view goes, has nobody to answer it:
// the view ends it instead of waiting for the step for ever.
TEST_F(ViewQtTest, GoingViewEndsABoxAskedForAfterTheStop) {
    answerer.on = false;
    view.AskOnceStopped();
    view.Shutdown();
    EXPECT_EQ(view.lateBoxAnswer, CMessageBox::kEnded);
    EXPECT_TRUE(view.IsIdle());
}

} // namespace
