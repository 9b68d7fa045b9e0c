// SPDX-License-Identifier: GPL-3.0-or-later
// The card window in the model: moves, turns and clicks, with no display.
#include "tarvel/cards/Card.h"

#include "platform/core/MessageLoop.h"
#include "tests/Pace.h"

#include <gtest/gtest.h>
#include <ostream>
#include <vector>

using namespace std::chrono_literals;
using platform::Point;
using platform::Rect;
using platform::Wnd;
using platform::WndChange;

namespace {

struct Event {
    WndChange what;
    Rect rect;
    int countProcess; // staticCountProcess when it happened
    bool operator==(const Event& o) const { return what == o.what && rect == o.rect; }
};

// Every geometry change and repaint of one window, in order. onChange runs after each.
class Recorder : public platform::WndObserver {
public:
    void OnWndChanged(Wnd& wnd, WndChange what) override {
        if (&wnd != watched || (what != WndChange::Geometry && what != WndChange::Paint))
            return;
        events.push_back({what, wnd.GetWindowRect(), animations->staticCountProcess});
        if (onChange)
            onChange(events.size());
    }
    std::vector<Rect> Rects() const {
        std::vector<Rect> rects;
        for (const Event& e : events)
            if (e.what == WndChange::Geometry)
                rects.push_back(e.rect);
        return rects;
    }

    const Wnd* watched = nullptr;
    const CCardAnimations* animations = nullptr;
    std::vector<Event> events;
    std::function<void(std::size_t)> onChange;
};

void PrintTo(const Event& e, std::ostream* os) {
    *os << (e.what == WndChange::Paint ? "paint " : "move ") << "(" << e.rect.left << ", "
        << e.rect.top << ", " << e.rect.Width() << " x " << e.rect.Height() << ")";
}

Event Moved(int x, int y, int w, int h) {
    return {WndChange::Geometry, Rect::FromPosSize({x, y}, {w, h}), 0};
}
Event Repainted(const Rect& at) {
    return {WndChange::Paint, at, 0};
}

class CardTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(view.CreateWnd(nullptr, {0, 0, 800, 600}));
        ASSERT_TRUE(
            card.CreateCard({10, 10, 81, 106}, &view, platform::ResourceModule(nullptr), 0, 0));
        ASSERT_TRUE(sibling.CreateWnd(&view, {0, 0, 5, 5}));
        recorder.watched = &card;
        recorder.animations = &animations;
        Wnd::SetObserver(&recorder);
    }
    void TearDown() override {
        Wnd::SetObserver(nullptr);
        EXPECT_EQ(animations.staticCountProcess, 0);
    }

    Wnd view;
    CCardAnimations animations;
    CCard card{animations};
    Wnd sibling; // so that a change of the stacking order would show
    Recorder recorder;
};

TEST_F(CardTest, MoveGlidesThroughItsStepsAndEndsExactlyAtTheTarget) {
    enum Kind { Normal, Fast, WithSound };
    struct Case {
        Kind kind;
        Point to;
        std::vector<Point> visited; // the intermediate positions, then the target
    };
    // From (10, 10); steps of (to - from) / 8 or / 3, truncated toward zero.
    const Case cases[] = {
        {Normal,
         {300, 205},
         {{46, 34}, {82, 58}, {118, 82}, {154, 106}, {190, 130}, {226, 154}, {300, 205}}},
        {Normal, {3, 10}, {{10, 10}, {10, 10}, {10, 10}, {10, 10}, {10, 10}, {10, 10}, {3, 10}}},
        {Fast, {-51, 5}, {{-10, 9}, {-51, 5}}},
        {Fast, {10, 10}, {{10, 10}, {10, 10}}},
        // Type 3 has no sound; the move is the normal one.
        {WithSound,
         {90, -70},
         {{20, 0}, {30, -10}, {40, -20}, {50, -30}, {60, -40}, {70, -50}, {90, -70}}},
    };
    for (const Case& c : cases) {
        card.SetCardPos(10, 10);
        recorder.events.clear();
        if (c.kind == WithSound)
            card.CardMoveSound(c.to.x, c.to.y, 3);
        else
            card.CardMove(c.to.x, c.to.y, c.kind == Fast);

        std::vector<Rect> expected;
        for (Point p : c.visited)
            expected.push_back(Rect::FromPosSize(p, {71, 96}));
        EXPECT_EQ(recorder.Rects(), expected) << "to " << c.to.x << ", " << c.to.y;
        for (const Event& e : recorder.events)
            EXPECT_EQ(e.countProcess, 1) << "counted as running while it moves";
        EXPECT_EQ(card.GetStackIndex(), 1) << "the stacking order stays";
    }
}

TEST_F(CardTest, HurriedOrStillCardsMoveAndTurnInOneStep) {
    struct Case {
        const char* what;
        bool stop;
        bool animated;
    };
    for (const Case& c :
         {Case{"every animation hurried", true, true}, Case{"card not animated", false, false}}) {
        animations.staticStopProcess = c.stop;
        card.animated = c.animated;
        card.SetCardPos(10, 10);
        card.open = false;
        recorder.events.clear();

        card.CardMove(400, 300, false);
        card.CardMove(200, 100, true);
        EXPECT_EQ(recorder.Rects(), (std::vector<Rect>{{400, 300, 471, 396}, {200, 100, 271, 196}}))
            << c.what;

        recorder.events.clear();
        const unsigned paints = card.GetInvalidateCount();
        card.CardOpen(true, 50, 70);
        EXPECT_TRUE(card.open) << c.what;
        EXPECT_TRUE(recorder.Rects().empty()) << c.what << ": the window keeps its size";
        EXPECT_EQ(card.GetInvalidateCount(), paints + 1) << c.what;
        EXPECT_EQ(card.GetWindowRgn()->Bounds(), (Rect{0, 0, 51, 71})) << c.what;
    }
}

TEST_F(CardTest, TurnSqueezesTheCardShowsTheOtherSideAndWidensIt) {
    struct Case {
        int width, height; // asked for
        std::vector<Event> expected;
    };
    const Case cases[] = {
        // i = 1, 7, 13, 19, 25 on either side of the 6-pixel middle.
        {0,
         0,
         {Moved(101, 40, 69, 96), Moved(107, 40, 57, 96), Moved(113, 40, 45, 96),
          Moved(119, 40, 33, 96), Moved(125, 40, 21, 96), Moved(135, 40, 6, 96),
          Repainted({135, 40, 141, 136}), Moved(134, 40, 3, 96), Moved(128, 40, 15, 96),
          Moved(122, 40, 27, 96), Moved(116, 40, 39, 96), Moved(110, 40, 51, 96),
          Moved(100, 40, 71, 96)}},
        // Onto the table: i = 1 .. 19 for a width of 50, and the new size at the end.
        {50,
         70,
         {Moved(101, 40, 48, 70), Moved(107, 40, 36, 70), Moved(113, 40, 24, 70),
          Moved(119, 40, 12, 70), Moved(125, 40, 6, 70), Repainted({125, 40, 131, 110}),
          Moved(124, 40, 3, 70), Moved(118, 40, 15, 70), Moved(112, 40, 27, 70),
          Moved(106, 40, 39, 70), Moved(100, 40, 50, 70)}},
    };
    for (const Case& c : cases) {
        card.MoveWindow(Rect::FromPosSize({100, 40}, {71, 96}));
        card.open = false;
        recorder.events.clear();

        card.CardOpen(true, c.width, c.height);
        EXPECT_EQ(recorder.events, c.expected) << "width " << c.width;
        EXPECT_TRUE(card.open);
        const int w = c.width == 0 ? 71 : c.width;
        const int h = c.height == 0 ? 96 : c.height;
        EXPECT_EQ(card.GetWindowRgn()->Bounds(), (Rect{0, 0, w + 1, h + 1}));
        for (const Event& e : recorder.events)
            EXPECT_EQ(e.countProcess, 1);
        EXPECT_EQ(card.GetStackIndex(), 1) << "the stacking order stays";
    }
}

TEST_F(CardTest, HurryingARunningAnimationJumpsToItsLastStep) {
    card.MoveWindow(Rect::FromPosSize({100, 40}, {71, 96}));
    recorder.events.clear();
    recorder.onChange = [this](std::size_t n) {
        if (n == 1)
            animations.staticStopProcess = true;
    };
    card.CardOpen(true, 0, 0);
    // After the first step the narrowing goes to its last step, i = 71 / 2 - 5 = 30, off the
    // normal 1, 7, 13, ...; the widening still takes its first step, then that last one.
    EXPECT_EQ(
        recorder.events,
        (std::vector<Event>{Moved(101, 40, 69, 96), Moved(130, 40, 11, 96), Moved(135, 40, 6, 96),
                            Repainted({135, 40, 141, 136}), Moved(134, 40, 3, 96),
                            Moved(105, 40, 61, 96), Moved(100, 40, 71, 96)}));

    // A move hurried after its first step goes straight to the target.
    animations.staticStopProcess = false;
    recorder.events.clear();
    card.CardMove(420, 40, false);
    EXPECT_EQ(recorder.Rects(), (std::vector<Rect>{{140, 40, 211, 136}, {420, 40, 491, 136}}));
}

// On a message loop the same steps draw the same frames as inline, a turn awaiting its
// squeezes, and each pause returns to the loop; destroyed half-way, a turn stops drawing and
// is no longer counted.
TEST_F(CardTest, OnAMessageLoopMovesAndTurnsDrawWhatTheyDrawInline) {
    const TestPace pace;
    platform::MessageLoop loop;
    const auto play = [&](bool onLoop) {
        card.MoveWindow(Rect::FromPosSize({100, 40}, {71, 96}));
        card.open = false;
        recorder.events.clear();
        if (!onLoop) {
            card.CardMove(300, 205, false);
            card.CardOpen(true, 50, 70);
            return recorder.events;
        }
        CStep glide = card.Glide(300, 205, false);
        CStep turn = card.TurnOver(true, 50, 70);
        glide.Start(loop);
        EXPECT_EQ(recorder.events.size(), 1u) << "Start returns at the first pause";
        EXPECT_TRUE(loop.RunUntil([&] { return glide.Done(); }, 30s));
        turn.Start(loop);
        EXPECT_TRUE(loop.RunUntil([&] { return turn.Done(); }, 30s));
        return recorder.events;
    };
    const std::vector<Event> inlined = play(false);
    EXPECT_EQ(play(true), inlined);
    for (const Event& e : recorder.events)
        EXPECT_EQ(e.countProcess, 1);

    card.MoveWindow(Rect::FromPosSize({100, 40}, {71, 96}));
    card.open = false;
    recorder.events.clear();
    {
        CStep turn = card.TurnOver(true, 0, 0);
        turn.Start(loop);
        EXPECT_EQ(animations.staticCountProcess, 1);
    }
    EXPECT_EQ(animations.staticCountProcess, 0);
    loop.ProcessPending();
    EXPECT_EQ(recorder.events, std::vector<Event>{Moved(101, 40, 69, 96)});
}

TEST_F(CardTest, TurnToTheSideShownOnlySetsTheShape) {
    for (bool side : {false, true}) {
        card.open = side;
        card.forcedOpen = false;
        recorder.events.clear();
        const unsigned paints = card.GetInvalidateCount();
        card.CardOpen(side, 40, 60);
        EXPECT_TRUE(recorder.events.empty());
        EXPECT_EQ(card.GetInvalidateCount(), paints) << "not even a repaint";
        EXPECT_EQ(card.open, side);
        EXPECT_EQ(card.GetWindowRgn()->Bounds(), (Rect{0, 0, 41, 61}));
    }
}

TEST_F(CardTest, ForcedOpenCardTurnsFaceUpAtOnce) {
    card.forcedOpen = true;
    for (bool side : {false, true}) {
        card.open = false;
        recorder.events.clear();
        card.CardOpen(side, 0, 0);
        EXPECT_TRUE(card.open) << "asked for side " << side;
        EXPECT_EQ(recorder.Rects(), std::vector<Rect>{});
        EXPECT_EQ(recorder.events.size(), 1u) << "one repaint";
    }
}

// Records what reaches the game view.
class View : public Wnd {
public:
    struct Message {
        platform::UINT msg;
        platform::WPARAM wParam;
        platform::LPARAM lParam;
        bool operator==(const Message&) const = default;
    };
    platform::LRESULT WindowProc(platform::UINT msg, platform::WPARAM wParam,
                                 platform::LPARAM lParam) override {
        received.push_back({msg, wParam, lParam});
        return 0;
    }
    std::vector<Message> received;
};

TEST(CardClickTest, ClickIsSentToTheViewWithTheCard) {
    View view;
    ASSERT_TRUE(view.CreateWnd(nullptr, {0, 0, 400, 300}));
    CCardAnimations animations;
    CCard card(animations);
    ASSERT_TRUE(card.CreateCard({5, 5, 76, 101}, &view, platform::ResourceModule(nullptr), 0, 0));
    const unsigned paints = card.GetInvalidateCount();

    card.OnLButtonDown(platform::MK_LBUTTON, {3, 4});
    EXPECT_EQ(view.received,
              (std::vector<View::Message>{{1059, reinterpret_cast<platform::WPARAM>(&card), 0}}));
    EXPECT_EQ(card.GetWindowRect(), (Rect{5, 5, 76, 101}));
    EXPECT_EQ(card.GetInvalidateCount(), paints);
    EXPECT_FALSE(card.open);
}

TEST(CardClickTest, CardWithoutParentIgnoresTheClick) {
    CCardAnimations animations;
    CCard card(animations);
    ASSERT_TRUE(card.CreateCard({0, 0, 71, 96}, nullptr, platform::ResourceModule(nullptr), 0, 0));
    card.OnLButtonDown(platform::MK_LBUTTON, {3, 4});
    EXPECT_EQ(card.GetWindowRect(), (Rect{0, 0, 71, 96}));
}

} // namespace
