// SPDX-License-Identifier: GPL-3.0-or-later
// The flying coin in the model: the steps of its flights, the hurry, the spin's frames on the
// window's loop and what its paint draws.
#include "tarvel/players/Money.h"

#include "platform/core/MessageLoop.h"
#include "tarvel/dialogs/Utilities.h"
#include "tests/Pace.h"
#include "tests/tarvel/players/MoneyTesting.h"
#include "tests/tarvel/players/RecordingDC.h"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <ostream>
#include <thread>
#include <vector>

using namespace std::chrono_literals;
using platform::Point;
using platform::Region;
using platform::Wnd;
using platform::WndChange;

namespace {

struct Seen {
    Point pos;
    int countProcess;
    int stackIndex;
};

// Where the coin was put and what the spin put up, and whether any of it happened on another
// thread than the loop's.
class Recorder : public platform::WndObserver {
public:
    void OnWndChanged(Wnd& wnd, WndChange what) override {
        if (&wnd != coin)
            return;
        if (std::this_thread::get_id() != loopThread)
            offLoop = true;
        if (what == WndChange::Destroyed)
            countAtDestroy = coin->staticCountProcess;
        if (what == WndChange::Geometry) {
            moves.push_back({wnd.GetPos(), coin->staticCountProcess, -1});
            if (onMove)
                onMove(moves.size());
        } else if (what == WndChange::Stacking && !moves.empty()) {
            moves.back().stackIndex = wnd.GetStackIndex();
        } else if (what == WndChange::Shape) {
            frames.push_back(coin->GetFrame());
            shapes.push_back(wnd.GetWindowRgn());
        }
    }
    std::vector<Point> Positions() const {
        std::vector<Point> points;
        for (const Seen& s : moves)
            points.push_back(s.pos);
        return points;
    }

    const CMoney* coin = nullptr;
    std::thread::id loopThread = std::this_thread::get_id();
    bool offLoop = false;
    std::vector<Seen> moves;
    std::vector<int> frames;
    std::vector<std::optional<Region>> shapes;
    std::function<void(std::size_t)> onMove;
    int countAtDestroy = -1;
};

class MoneyTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(view.CreateWnd(nullptr, {0, 0, 800, 600}));
        EXPECT_EQ(coin.InitMoney(&view), 0);
        ASSERT_TRUE(coin.IsWindow());
        ASSERT_TRUE(sibling.CreateWnd(&view, {0, 0, 5, 5})); // on top of the coin
        recorder.coin = &coin;
        Wnd::SetObserver(&recorder);
    }
    void TearDown() override {
        coin.StopRotate();
        EXPECT_TRUE(loop.RunUntil([this] { return coin.staticCountProcess == 0; }, 10s));
        Wnd::SetObserver(nullptr);
        EXPECT_FALSE(recorder.offLoop) << "every change on the loop's thread";
    }

    platform::MessageLoop loop;
    Wnd view;
    CMoney coin;
    Wnd sibling;
    Recorder recorder;
};

TEST_F(MoneyTest, StartsHiddenSquareAndResting) {
    EXPECT_EQ(coin.GetWindowRect(), (platform::Rect{0, 0, 16, 16}));
    EXPECT_FALSE(coin.IsWindowVisible());
    EXPECT_FALSE(coin.GetWindowRgn().has_value());
    EXPECT_TRUE(coin.stopped);
    EXPECT_EQ(coin.GetParent(), &view);
    EXPECT_EQ(coin.parentWnd, nullptr);
    coin.SetParent(&sibling);
    EXPECT_EQ(coin.parentWnd, &sibling);
    EXPECT_EQ(coin.GetParent(), &view) << "only recorded";

    CMoney unbound;
    unbound.SetMoneyPos(40, 50);
    EXPECT_EQ(unbound.GetMoneyPos(), (Point{0, 0})) << "no parent";
}

struct FlightCase {
    const char* what;
    Point from;
    Point to;
    int positions; // between the start and the target
    Point step;    // from one position to the next
    Point lastJump;
};

void PrintTo(const FlightCase& c, std::ostream* os) {
    *os << c.what;
}

class MoneyFlightTest : public MoneyTest, public testing::WithParamInterface<FlightCase> {};

TEST_P(MoneyFlightTest, GlidesInEvenStepsAndJumpsTheRestToTheTarget) {
    const FlightCase& c = GetParam();
    coin.SetMoneyPos(c.from);
    recorder.moves.clear();

    coin.MoneyMove(c.to.x, c.to.y);

    ASSERT_EQ(recorder.moves.size(), static_cast<std::size_t>(c.positions + 1));
    Point at = c.from;
    for (int i = 0; i < c.positions; ++i) {
        const Seen& s = recorder.moves[i];
        at = {at.x + c.step.x, at.y + c.step.y};
        EXPECT_EQ(s.pos, at) << "position " << i + 1;
        EXPECT_EQ(s.countProcess, 1) << "counted while it flies";
        EXPECT_EQ(s.stackIndex, 0) << "above its siblings";
    }
    EXPECT_EQ(recorder.moves.back().pos, c.to);
    EXPECT_EQ(c.to.x - at.x, c.lastJump.x);
    EXPECT_EQ(c.to.y - at.y, c.lastJump.y);
    EXPECT_EQ(coin.GetMoneyPos(), c.to);
    EXPECT_EQ(coin.GetStackIndex(), 0);
    EXPECT_EQ(coin.staticCountProcess, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Flights, MoneyFlightTest,
    testing::Values(
        FlightCase{"Short70Right", {100, 200}, {170, 200}, 18, {3, 0}, {16, 0}},
        FlightCase{"Long71Right", {100, 200}, {171, 200}, 6, {8, 0}, {23, 0}},
        FlightCase{"Up100", {100, 300}, {100, 200}, 6, {0, -12}, {0, -28}},
        FlightCase{"Down70", {100, 100}, {100, 170}, 18, {0, 3}, {0, 16}},
        // -70 / 8 and -71 / 8 both truncate towards zero, to -8.
        FlightCase{"LongerAxisDecidesLeftDown", {100, 100}, {30, 171}, 6, {-8, 8}, {-22, 23}},
        FlightCase{"ShortDiagonalUpLeft", {300, 300}, {241, 230}, 18, {-2, -3}, {-23, -16}},
        FlightCase{"ToWhereItIs", {100, 200}, {100, 200}, 18, {0, 0}, {0, 0}}),
    [](const testing::TestParamInfo<FlightCase>& info) { return info.param.what; });

TEST_F(MoneyTest, StopMakesAMoveJumpStraightToItsTarget) {
    coin.SetMoneyPos(100, 200);
    recorder.moves.clear();
    coin.staticStopProcess = true;
    coin.MoneyMove(500, 20);
    EXPECT_EQ(recorder.Positions(), (std::vector<Point>{{500, 20}}));
    EXPECT_EQ(coin.staticCountProcess, 0);
}

TEST_F(MoneyTest, StopDuringAMoveEndsItAtTheTarget) {
    coin.SetMoneyPos(0, 0);
    recorder.moves.clear();
    recorder.onMove = [this](std::size_t n) {
        if (n == 3)
            coin.staticStopProcess = true;
    };
    coin.MoneyMove(60, 0);
    EXPECT_EQ(recorder.Positions(), (std::vector<Point>{{3, 0}, {6, 0}, {9, 0}, {60, 0}}));
    EXPECT_EQ(coin.staticCountProcess, 0);
}

// The flight started on a message loop goes through the places of the inline one, a pause at
// each; destroyed in a pause, it is no longer counted and moves no more.
TEST_F(MoneyTest, FlightOnAMessageLoopVisitsThePlacesOfTheInlineOne) {
    const TestPace pace;
    coin.SetMoneyPos(100, 200);
    recorder.moves.clear();
    coin.MoneyMove(171, 230);
    const std::vector<Point> inlined = recorder.Positions();

    coin.SetMoneyPos(100, 200);
    recorder.moves.clear();
    CStep flight = coin.Fly(171, 230);
    flight.Start(loop);
    EXPECT_EQ(recorder.Positions().size(), 1u) << "Start returns at the first pause";
    ASSERT_TRUE(loop.RunUntil([&] { return flight.Done(); }, 30s));
    EXPECT_EQ(recorder.Positions(), inlined);

    recorder.moves.clear();
    {
        CStep cut = coin.Fly(0, 0);
        cut.Start(loop);
        EXPECT_EQ(coin.staticCountProcess, 1);
    }
    EXPECT_EQ(coin.staticCountProcess, 0);
    loop.ProcessPending();
    EXPECT_EQ(recorder.Positions().size(), 1u);
}

TEST_F(MoneyTest, MoveWithSoundEndsAtTheTargetEitherWay) {
    for (const bool sound : {true, false}) {
        coin.staticSound = sound;
        coin.SetMoneyPos(10, 10);
        coin.MoneyMoveSound(90, 40);
        EXPECT_EQ(coin.GetMoneyPos(), (Point{90, 40})) << "sound " << sound;
    }
    EXPECT_EQ(coin.staticCountProcess, 0);
}

// Pictures and shapes of the frames 0 .. 5 of a turn.
const std::vector<unsigned> kTurnShapes = {144, 145, 146, 147, 146, 145};

TEST_F(MoneyTest, SpinCyclesThroughTheSixFramesUntilStopped) {
    coin.RotateMoney();
    EXPECT_FALSE(coin.stopped) << "spinning from the call on";
    EXPECT_EQ(coin.staticCountProcess, 1) << "counted from the call on";
    EXPECT_EQ(recorder.frames, (std::vector<int>{0})) << "the first frame is up at once";
    ASSERT_TRUE(loop.RunUntil([&] { return recorder.frames.size() >= 14; }, 10s));
    coin.StopRotate();
    ASSERT_TRUE(loop.RunUntil([this] { return coin.staticCountProcess == 0; }, 10s));

    const std::size_t spun = recorder.frames.size() - 1; // the last is StopRotate's
    for (std::size_t i = 0; i < spun; ++i) {
        EXPECT_EQ(recorder.frames[i], static_cast<int>(i % 6)) << "change " << i;
        EXPECT_EQ(recorder.shapes[i], Shape(kTurnShapes[i % 6])) << "change " << i;
    }
    EXPECT_EQ(recorder.frames.back(), 0);
    EXPECT_EQ(recorder.shapes.back(), Shape(144)) << "round once stopped";
    EXPECT_TRUE(coin.stopped);
    EXPECT_EQ(coin.GetWindowRgn(), Shape(144));
}

TEST_F(MoneyTest, GlobalStopEndsTheSpinAndPreventsTheNext) {
    coin.RotateMoney();
    ASSERT_TRUE(loop.RunUntil([&] { return recorder.frames.size() >= 2; }, 10s));
    coin.staticStopProcess = true;
    ASSERT_TRUE(loop.RunUntil([this] { return coin.staticCountProcess == 0; }, 10s));
    const std::size_t changes = recorder.frames.size();

    coin.StopRotate();
    coin.RotateMoney();
    EXPECT_TRUE(coin.stopped) << "a spin under the stop does not start";
    EXPECT_EQ(coin.staticCountProcess, 0);
    loop.ProcessPending();
    EXPECT_EQ(recorder.frames.size(), changes + 1) << "only StopRotate's round shape";
}

// A second spin while one runs runs beside it, as it always did; StopRotate ends both.
TEST_F(MoneyTest, SpinsStartedTogetherEndTogether) {
    const TestPace pace;
    coin.RotateMoney();
    coin.RotateMoney();
    EXPECT_EQ(coin.staticCountProcess, 2);
    loop.ProcessPending();
    EXPECT_EQ(coin.staticCountProcess, 2);
    coin.StopRotate();
    ASSERT_TRUE(loop.RunUntil([this] { return coin.staticCountProcess == 0; }, 10s));
    EXPECT_TRUE(coin.stopped);
    EXPECT_EQ(coin.GetWindowRgn(), Shape(144));
}

TEST_F(MoneyTest, StopRotateWithoutASpinRoundsTheRestingCoin) {
    const unsigned paints = coin.GetInvalidateCount();
    coin.StopRotate();
    EXPECT_EQ(coin.GetWindowRgn(), Shape(144));
    EXPECT_TRUE(coin.stopped);
    EXPECT_GT(coin.GetInvalidateCount(), paints);

    RecordingDC dc;
    coin.OnPaint(dc);
    ASSERT_EQ(dc.drawn.size(), 1u);
    EXPECT_EQ(dc.drawn[0].area, (platform::Rect{0, 0, 16, 16}));
}

// A coin destroyed while its spin waits for its next frame drops the spin before its window
// goes, and the loop's turn that would have shown that frame finds nothing to resume.
TEST_F(MoneyTest, DestroyingASpinningCoinDropsItsSpin) {
    const TestPace pace;
    auto spinning = std::make_unique<CMoney>();
    spinning->InitMoney(&view);
    recorder.coin = spinning.get();
    spinning->RotateMoney();
    ASSERT_TRUE(loop.RunUntil([&] { return spinning->GetFrame() > 0; }, 10s));
    spinning.reset();
    EXPECT_EQ(recorder.countAtDestroy, 0) << "the spin was dropped before its window went";
    recorder.coin = &coin;
    EXPECT_GT(loop.ProcessPending(), 0) << "the dropped spin's turn came";
}

} // namespace
