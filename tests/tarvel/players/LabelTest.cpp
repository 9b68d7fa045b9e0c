// SPDX-License-Identifier: GPL-3.0-or-later
// The label in the model: its rectangle, the areas it has repainted and the temporary text on
// timer 5 of its window. Without a font engine a character of the 16-pixel font is 9 pixels
// wide and 16 high.
#include "tarvel/players/Label.h"

#include "platform/core/MessageLoop.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

using namespace std::chrono_literals;
using platform::Rect;

namespace {

// The label's window, which forwards its timers to the label.
class Table : public platform::Wnd {
public:
    void OnTimer(std::uintptr_t id) override {
        ++timers;
        label.OnTimer(id);
    }
    CLabel label;
    std::atomic<int> timers{0};
};

// ... and keeps the areas it is asked to repaint, from one thread.
class RecordingTable : public Table {
public:
    void InvalidateRect(const Rect& area) override {
        areas.push_back(area);
        Table::InvalidateRect(area);
    }
    std::vector<Rect> areas;
};

class LabelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(table.CreateWnd(nullptr, {0, 0, 800, 600}));
        label.InitText(&table);
        label.SetFontText(16, "Arial", 400);
    }

    platform::MessageLoop loop;
    RecordingTable table;
    CLabel& label = table.label;
};

TEST_F(LabelTest, RectangleHangsFromTheAnchor) {
    struct Case {
        int x, y, align;
        Rect expected;
    };
    // Nine characters: 81 x 16, so that halving the width truncates.
    const Case cases[] = {
        {200, 50, 1, {160, 50, 241, 66}},
        {200, 50, 0, {200, 50, 281, 66}},
        {200, 50, 2, {200, 50, 281, 66}},
        {0, 0, 1, {-40, 0, 41, 16}},
    };
    label.SetText("Ваш ход!!");
    for (const Case& c : cases) {
        label.SetPos(c.x, c.y, c.align);
        EXPECT_EQ(label.GetTextRect(), c.expected) << c.x << "," << c.y << " align " << c.align;
    }
}

TEST_F(LabelTest, TextChangeRepaintsTheOldAreaThenTheNew) {
    label.SetPos(100, 20, 1);
    label.SetText("abcd");
    const Rect before = label.GetTextRect();
    ASSERT_EQ(before, (Rect{82, 20, 118, 36}));
    table.areas.clear();
    label.SetText("abcdefgh");
    const Rect after = label.GetTextRect();
    EXPECT_EQ(after, (Rect{64, 20, 136, 36})) << "re-centred";
    EXPECT_EQ(table.areas, (std::vector<Rect>{before, after}));
}

TEST_F(LabelTest, ShadeWidensEveryRepaintByItsOffset) {
    label.SetPos(10, 10, 0);
    label.SetText("abc");
    const Rect r = label.GetTextRect();
    const Rect shaded{r.left, r.top, r.right + 4, r.bottom + 4};
    table.areas.clear();

    label.SetShade(true);
    label.ShowText(false);
    label.ShowText(true);
    label.SetText("abc");
    EXPECT_EQ(table.areas, (std::vector<Rect>(5, shaded)));
    EXPECT_EQ(label.GetTextRect(), r) << "the text's own rectangle stays unshaded";

    table.areas.clear();
    label.SetShade(false);
    EXPECT_EQ(table.areas, (std::vector<Rect>{r}));
}

TEST_F(LabelTest, EmptyTextKeepsTheTextAndRepaintsIt) {
    label.SetPos(400, 300, 1);
    label.SetText("Ваш ход!");
    const Rect r = label.GetTextRect();
    table.areas.clear();
    label.SetText("");
    EXPECT_EQ(label.GetText(), "Ваш ход!");
    EXPECT_EQ(label.GetTextRect(), r);
    EXPECT_EQ(table.areas, (std::vector<Rect>{r, r}));
}

TEST_F(LabelTest, ColourAndFontWaitForTheNextTextOrPaint) {
    label.SetText("abc");
    table.areas.clear();
    label.SetColorText(platform::RGB(255, 255, 0));
    label.SetFontText(platform::Font{"Times New Roman", 32, 700});
    label.SetWidthFont(20);
    EXPECT_TRUE(table.areas.empty());
    EXPECT_EQ(label.GetColorText(), platform::RGB(255, 255, 0));
    EXPECT_EQ(label.GetTextRect().Width(), 27) << "not re-measured yet";
    label.SetPos(0, 0, 0);
    EXPECT_EQ(label.GetTextRect(), (Rect{0, 0, 60, 32})) << "three characters of width 20";
}

TEST_F(LabelTest, TemporaryTextGivesWayToThePermanentOneOnTimer5) {
    label.SetPos(400, 300, 1);
    label.SetText("Ваш ход!");
    const auto before = platform::MessageLoop::Clock::now();
    label.SetTempText("Этой картой ходить нельзя!");
    const auto after = platform::MessageLoop::Clock::now();
    EXPECT_EQ(label.GetText(), "Этой картой ходить нельзя!");
    EXPECT_EQ(label.GetTextRect(), (Rect{283, 300, 517, 316})) << "26 characters, centred";
    const auto due = loop.NextTimerDue();
    ASSERT_TRUE(due.has_value()) << "timer 5 armed";
    // Armed for 750 ms from the moment the text was set.
    EXPECT_GE(*due - before, 750ms);
    EXPECT_LE(*due - after, 750ms);
    loop.ProcessPending();
    EXPECT_EQ(label.GetText(), "Этой картой ходить нельзя!");
    ASSERT_TRUE(loop.RunUntil([&] { return label.GetText() == "Ваш ход!"; }, 5s));
    EXPECT_EQ(label.GetTextRect(), (Rect{364, 300, 436, 316})) << "re-measured and re-centred";
    EXPECT_EQ(table.timers, 1);
    EXPECT_FALSE(loop.NextTimerDue().has_value()) << "timer 5 killed";
}

TEST_F(LabelTest, SecondTemporaryTextRestartsTheWait) {
    label.SetText("Ваш ход!");
    label.SetTempText("первый");
    const auto first = loop.NextTimerDue();
    ASSERT_TRUE(first.has_value());
    // Until the clock has moved past the first arming, a wait kept from it could not be told
    // from one that starts again.
    while (platform::MessageLoop::Clock::now() <= *first - 750ms)
        std::this_thread::yield();
    const auto before = platform::MessageLoop::Clock::now();
    label.SetTempText("второй");
    const auto after = platform::MessageLoop::Clock::now();
    const auto second = loop.NextTimerDue();
    ASSERT_TRUE(second.has_value());
    EXPECT_GE(*second - before, 750ms) << "the whole wait again from the second text";
    EXPECT_LE(*second - after, 750ms);
    EXPECT_EQ(label.GetText(), "второй");
    ASSERT_TRUE(loop.RunUntil([&] { return label.GetText() == "Ваш ход!"; }, 5s));
    EXPECT_EQ(table.timers, 1) << "one timer 5 for both texts";
    EXPECT_FALSE(loop.NextTimerDue().has_value());
}

TEST_F(LabelTest, PermanentTextDuringATemporaryOneStays) {
    label.SetText("Ваш ход!");
    label.SetTempText("Этой картой ходить нельзя!");
    label.SetText("Ход компьютера");
    EXPECT_EQ(label.GetText(), "Ход компьютера");
    ASSERT_TRUE(loop.RunUntil([&] { return table.timers > 0; }, 5s));
    EXPECT_EQ(label.GetText(), "Ход компьютера");
}

TEST_F(LabelTest, OtherTimersLeaveTheTemporaryText) {
    label.SetText("Ваш ход!");
    label.SetTempText("подожди");
    label.OnTimer(101);
    EXPECT_EQ(label.GetText(), "подожди");
    EXPECT_TRUE(loop.NextTimerDue().has_value());
}

TEST(LabelWithoutWindowTest, KeepsAndMeasuresTextsButRepaintsNothing) {
    CLabel label;
    label.SetFontText(16, "Arial", 400);
    label.SetPos(100, 0, 1);
    label.SetText("abcd");
    label.SetTempText("ab");
    label.ShowText(false);
    EXPECT_EQ(label.GetText(), "ab") << "no timer ends it";
    EXPECT_EQ(label.GetTextRect(), (Rect{91, 0, 109, 16}));
}

} // namespace
