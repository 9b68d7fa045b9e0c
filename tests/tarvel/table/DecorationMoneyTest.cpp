// SPDX-License-Identifier: GPL-3.0-or-later
// The coin's flights between a seat and the bank, followed through every change of the
// coin's and the bank's windows.
#include "platform/core/MessageLoop.h"
#include "tarvel/table/Decoration.h"
#include "tests/Pace.h"

#include <algorithm>
#include <chrono>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

using platform::Point;

// What happened to the coin and the bank, in order.
class Recorder : public platform::WndObserver {
public:
    struct Event {
        enum Kind { Moved, Shown, Hidden, BankBlink } kind;
        Point at;
    };

    Recorder(const platform::Wnd& coin, const platform::Wnd& bank) : coin(coin), bank(bank) {}

    void OnWndChanged(platform::Wnd& wnd, platform::WndChange what) override {
        if (&wnd == &coin && what == platform::WndChange::Geometry)
            events.push_back({Event::Moved, wnd.GetPos()});
        if (&wnd == &coin && what == platform::WndChange::Visibility)
            events.push_back({wnd.IsWindowVisible() ? Event::Shown : Event::Hidden, wnd.GetPos()});
        if (&wnd == &bank && what == platform::WndChange::Shape)
            events.push_back({Event::BankBlink, wnd.GetPos()});
    }

    std::vector<Event> Take() { return std::exchange(events, {}); }

private:
    const platform::Wnd& coin;
    const platform::Wnd& bank;
    std::vector<Event> events;
};

// The positions the coin stood at while it was shown, without repeats.
std::vector<Point> ShownPath(const std::vector<Recorder::Event>& events) {
    std::vector<Point> path;
    bool shown = false;
    for (const Recorder::Event& e : events) {
        if (e.kind == Recorder::Event::Shown)
            shown = true;
        if (e.kind == Recorder::Event::Hidden)
            shown = false;
        if (shown && (path.empty() || path.back() != e.at) &&
            (e.kind == Recorder::Event::Moved || e.kind == Recorder::Event::Shown))
            path.push_back(e.at);
    }
    return path;
}

std::size_t IndexOf(const std::vector<Point>& path, Point p, std::size_t from = 0) {
    auto it = std::find(path.begin() + static_cast<std::ptrdiff_t>(from), path.end(), p);
    return static_cast<std::size_t>(it - path.begin());
}

class DecorationMoneyTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(view.CreateWnd(nullptr, {0, 0, 800, 600}));
        table.numberPlayers = 4;
        table.InitDecoration(&view, false);
        table.OnSize(800, 600);
        platform::Wnd::SetObserver(&recorder);
    }
    void TearDown() override { platform::Wnd::SetObserver(nullptr); }

    // Runs the loop until the spins and the blinks the flight left running have ended.
    void Settle() {
        ASSERT_TRUE(loop.RunUntil(
            [this] {
                return table.coin.staticCountProcess == 0 && table.bank.staticCountProcess == 0;
            },
            std::chrono::seconds(10)));
    }

    platform::MessageLoop loop;
    platform::Wnd view;
    CDecoration table;
    Recorder recorder{table.coin, table.bank};
};

TEST_F(DecorationMoneyTest, StakeFliesFromTheStackOverTheNameToTheBank) {
    ASSERT_EQ(table.Player(1).GetPos(), (Point{189, 504}));
    table.CoinToBank(1).Run();
    Settle();
    const std::vector<Recorder::Event> events = recorder.Take();
    const std::vector<Point> path = ShownPath(events);
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.front(), (Point{178, 537})) << "shown on the money stack";
    const std::size_t overName = IndexOf(path, {178, 479});
    ASSERT_LT(overName, path.size()) << "rises above the name";
    for (std::size_t i = 1; i < overName; ++i)
        EXPECT_EQ(path[i].x, 178) << "straight up";
    EXPECT_EQ(path.back(), (Point{32, 536})) << "lands on the bank";
    EXPECT_FALSE(table.coin.IsWindowVisible());
    EXPECT_EQ(table.coin.GetPos(), (Point{32, 536}));
    // The bank blinks once the coin is gone.
    auto hidden = std::find_if(events.begin(), events.end(),
                               [](const auto& e) { return e.kind == Recorder::Event::Hidden; });
    ASSERT_NE(hidden, events.end());
    EXPECT_TRUE(std::any_of(hidden, events.end(),
                            [](const auto& e) { return e.kind == Recorder::Event::BankBlink; }));
    EXPECT_TRUE(table.coin.stopped) << "no longer spinning";
}

TEST_F(DecorationMoneyTest, PaymentFliesFromTheBankDownOntoTheStack) {
    struct Case {
        int seat;
        Point anchor;
    };
    for (const Case& c :
         {Case{1, {189, 504}}, Case{2, {55, 39}}, Case{3, {200, 2}}, Case{4, {745, 39}}}) {
        SCOPED_TRACE(testing::Message() << "seat " << c.seat);
        ASSERT_EQ(table.Player(c.seat).GetPos(), c.anchor);
        table.CoinToPlayer(c.seat).Run();
        Settle();
        const std::vector<Recorder::Event> events = recorder.Take();
        EXPECT_TRUE(std::any_of(events.begin(), events.end(), [](const auto& e) {
            return e.kind == Recorder::Event::BankBlink;
        })) << "the bank blinks as the coin leaves it";
        const std::vector<Point> path = ShownPath(events);
        ASSERT_FALSE(path.empty());
        EXPECT_EQ(path.front(), (Point{32, 536}));
        const int x = c.anchor.x - 11;
        const std::size_t onName = IndexOf(path, {x, c.anchor.y - 5});
        const std::size_t onMoney = IndexOf(path, {x, c.anchor.y + 10}, onName);
        ASSERT_LT(onName, path.size());
        ASSERT_LT(onMoney, path.size());
        EXPECT_EQ(path.back(), (Point{x, c.anchor.y + 33}));
        EXPECT_FALSE(table.coin.IsWindowVisible());
        EXPECT_TRUE(table.coin.stopped);
    }
}

TEST_F(DecorationMoneyTest, FlightsFollowTheClientHeightAndIgnoreOddSeats) {
    table.OnSize(1024, 768);
    table.CoinToBank(3).Run();
    Settle();
    EXPECT_EQ(ShownPath(recorder.Take()).back(), (Point{32, 768 - 64}));
    EXPECT_EQ(table.GetBankPos(), (Point{10, 768 - 54}));
    EXPECT_EQ(table.bank.GetPos(), (Point{10, 768 - 54}));
    for (const int seat : {0, 5, -1}) {
        table.CoinToBank(seat).Run();
        table.CoinToPlayer(seat).Run();
    }
    Settle();
    EXPECT_TRUE(recorder.Take().empty());
}

TEST_F(DecorationMoneyTest, StoppedAnimationsJumpToTheEnd) {
    table.StopAnimations(true);
    table.CoinToBank(2).Run();
    table.StopAnimations(false);
    Settle();
    // Every leg jumps to its end.
    const std::vector<Point> path = ShownPath(recorder.Take());
    EXPECT_EQ(path, (std::vector<Point>{{44, 72}, {44, 14}, {32, 536}}));
    EXPECT_FALSE(table.coin.IsWindowVisible());
}

// A step that awaits both flights, started on a message loop, takes the coin along the path
// that the flights take when a worker runs them.
TEST_F(DecorationMoneyTest, FlightsAwaitedOnAMessageLoopTakeTheWorkersPath) {
    const TestPace pace;
    table.CoinToBank(1).Run();
    table.CoinToPlayer(3).Run();
    Settle();
    const std::vector<Point> inlined = ShownPath(recorder.Take());

    CStep step = [](CDecoration& t) -> CStep {
        co_await t.CoinToBank(1);
        co_await t.CoinToPlayer(3);
    }(table);
    step.Start(loop);
    EXPECT_FALSE(step.Done()) << "returns to the loop at the first pause";
    ASSERT_TRUE(loop.RunUntil([&] { return step.Done(); }, std::chrono::seconds(30)));
    Settle();
    EXPECT_EQ(ShownPath(recorder.Take()), inlined);
    EXPECT_FALSE(table.coin.IsWindowVisible());
}

} // namespace
