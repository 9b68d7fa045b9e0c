// SPDX-License-Identifier: GPL-3.0-or-later
// A game step on the view's loop flying the coin between the seats and the bank, with the spin
// and the blinks beside it, while the same loop's timer repaints the table and hurries the
// step: every change is made on the loop's thread.
#include "platform/core/MessageLoop.h"
#include "tarvel/Step.h"
#include "tarvel/players/BankGame.h"
#include "tarvel/players/Money.h"
#include "tarvel/players/Player.h"
#include "tests/tarvel/players/RecordingDC.h"

#include <array>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

using namespace std::chrono_literals;
using platform::Point;

namespace {

constexpr int kRounds = 6;
const Point kBank{32, 536};
const std::array<Point, 4> kSeats = {Point{189, 504}, Point{40, 250}, Point{400, 30},
                                     Point{740, 250}};

// Counts the changes of any window made on another thread than the loop's.
class ThreadWatch : public platform::WndObserver {
public:
    ThreadWatch() { platform::Wnd::SetObserver(this); }
    ~ThreadWatch() override { platform::Wnd::SetObserver(nullptr); }
    void OnWndChanged(platform::Wnd&, platform::WndChange) override {
        if (std::this_thread::get_id() != loopThread)
            ++offLoop;
        ++changes;
    }
    std::thread::id loopThread = std::this_thread::get_id();
    int offLoop = 0;
    int changes = 0;
};

class View : public platform::Wnd {
public:
    // A repaint of the table and of every money window, and the hurry once the step has run
    // a while.
    void OnTimer(std::uintptr_t) override {
        RecordingDC dc;
        for (CPlayer& p : players) {
            p.SetDC(dc);
            p.moneyStack->OnPaint(dc);
        }
        bank.OnPaint(dc);
        coin.OnPaint(dc);
        painted += dc.drawn.size();
        if (Busy())
            ++busyTicks;
        if (busyTicks == 15) {
            coin.staticStopProcess = true;
            bank.staticStopProcess = true;
        }
    }
    bool Busy() const { return coin.staticCountProcess > 0 || bank.staticCountProcess > 0; }

    std::array<CPlayer, 4> players;
    CBankGame bank;
    CMoney coin;
    int busyTicks = 0;
    std::size_t painted = 0;
};

// A stake paid into the bank and the bank paid out to the next seat, as the table flies them.
CStep Round(View& view, int round) {
    CMoney& coin = view.coin;
    const Point from = kSeats[round % 4];
    coin.RotateMoney();
    coin.SetMoneyPos(from.x - 11, from.y + 33);
    coin.ShowWindow(true);
    co_await coin.Fly(from.x - 11, from.y - 25);
    coin.StopRotate();
    co_await coin.FlyAndLand(kBank.x, kBank.y);
    coin.ShowWindow(false);
    view.bank.BankGameAnim();
    view.players[round % 4].SetMoney(100 - 10 * round);
    view.bank.SetMoney(10 * (round + 1));

    const Point to = kSeats[(round + 1) % 4];
    view.bank.BankGameAnim();
    coin.SetMoneyPos(kBank);
    coin.ShowWindow(true);
    coin.RotateMoney();
    co_await coin.Fly(to.x - 11, to.y + 10);
    co_await coin.FlyAndLand(to.x - 11, to.y + 33);
    coin.StopRotate();
    coin.ShowWindow(false);
    view.players[(round + 1) % 4].SetMoney(100 + 10 * round);
}

CStep Rounds(View& view) {
    for (int round = 0; round < kRounds; ++round)
        co_await Round(view, round);
}

TEST(MoneyLoopTest, FlightsAndBlinksRunWhileTheViewPaints) {
    platform::MessageLoop loop;
    const ThreadWatch watch;
    View view;
    ASSERT_TRUE(view.CreateWnd(nullptr, {0, 0, 800, 600}));
    for (int seat = 0; seat < 4; ++seat) {
        CPlayer& p = view.players[seat];
        p.SetParent(&view);
        p.SetName("Игрок " + std::to_string(seat + 1));
        p.SetMoney(100);
        p.SetPos(kSeats[seat]);
        p.Show(true);
    }
    ASSERT_EQ(view.bank.InitBankGame(&view), 1);
    view.bank.SetPos(10, 546);
    view.coin.InitMoney(&view);
    ASSERT_TRUE(view.SetTimer(1, 10));

    CStep step = Rounds(view);
    step.Start(loop);
    const bool finished = loop.RunUntil([&] { return step.Done() && !view.Busy(); }, 60s);
    view.KillTimer(1);

    ASSERT_TRUE(finished);
    step.Rethrow();
    EXPECT_GT(watch.changes, 0);
    EXPECT_EQ(watch.offLoop, 0) << "no window changed on another thread";
    EXPECT_GE(view.busyTicks, 15) << "the view ran while the coin flew";
    EXPECT_GT(view.painted, 0u);
    const Point last = kSeats[kRounds % 4];
    EXPECT_EQ(view.coin.GetMoneyPos(), (Point{last.x - 11, last.y + 33}));
    EXPECT_FALSE(view.coin.IsWindowVisible());
    EXPECT_TRUE(view.coin.stopped);
    EXPECT_FALSE(view.bank.animating);
    EXPECT_EQ(view.bank.GetMoney(), 10 * kRounds);
    EXPECT_EQ(view.bank.moneyLabel.GetText(), std::to_string(10 * kRounds) + "р.");
    EXPECT_EQ(view.players[kRounds % 4].GetMoney(), 100 + 10 * (kRounds - 1));
    EXPECT_EQ(view.players[kRounds % 4].moneyLabel.GetText(),
              std::to_string(100 + 10 * (kRounds - 1)) + "р.");
}

} // namespace
