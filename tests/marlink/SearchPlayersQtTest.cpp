// SPDX-License-Identifier: GPL-3.0-or-later
// The search window on the display: its size and bar, its painting, a bar that runs from
// empty to full again and again while it shows, on the window's loop whichever thread shows it,
// and its progress ended by hiding, stopping or destroying it.
#include "Marlink/ui/SearchPlayers.h"
#include "platform/core/MessageLoop.h"
#include "platform/qt/Display.h"
#include "tests/tarvel/dialogs/DialogTesting.h"

#include <QImage>
#include <QTest>
#include <QWidget>
#include <memory>
#include <thread>

namespace {

constexpr int kWait = 5000; // ms, an upper bound only

class SearchPlayersQtTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(view.CreateWnd(nullptr, {0, 0, 500, 200}));
        ASSERT_TRUE(search.Create(&view));
        display.WidgetOf(&view)->show();
    }
    void TearDown() override { search.ShowSearch(false); }
    // Waits for the bar to reach at least `from` and then to start again below `below`.
    bool RunsACycle(int from, int below) {
        return QTest::qWaitFor([&] { return search.GetProgressPos() >= from; }, kWait) &&
               QTest::qWaitFor([&] { return search.GetProgressPos() < below; }, kWait);
    }
    static int Count(const QImage& image, const QRect& area,
                     const std::function<bool(QColor)>& match) {
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                n += match(image.pixelColor(x, y));
        return n;
    }

    platform::MessageLoop loop;
    platform::qt::Display display{loop};
    platform::Wnd view;
    CSearchPlayers search;
};

TEST_F(SearchPlayersQtTest, ShownItRunsItsBarCycleAfterCycleAndPaintsItsText) {
    EXPECT_FALSE(search.IsWindowVisible());
    search.CenterAt(250, 100);
    EXPECT_EQ(search.GetWindowRect(), (platform::Rect{100, 80, 400, 120}));
    ASSERT_EQ(search.GetChildren().size(), 1u);
    EXPECT_EQ(search.GetChildren().front()->GetWindowRect(), (platform::Rect{120, 15, 290, 25}));

    search.SetSearchText("Поиск игры!");
    search.ShowSearch(true);
    EXPECT_TRUE(search.IsWindowVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return search.progressRunning == 1; }, kWait));
    // Full, then empty again, twice: the bar starts over while the window shows.
    ASSERT_TRUE(RunsACycle(190, 20));
    ASSERT_TRUE(QTest::qWaitFor([&] { return search.GetProgressPos() >= 100; }, kWait));

    QWidget* widget = display.WidgetOf(&search);
    const QImage image = widget->grab().toImage();
    EXPECT_EQ(image.size(), QSize(300, 40));
    EXPECT_EQ(image.pixelColor(60, 3), QColor(240, 240, 240)) << "the button face";
    EXPECT_EQ(image.pixelColor(0, 20), QColor(0, 0, 0)) << "the outline";
    EXPECT_GT(Count(image, {10, 10, 100, 20}, [](QColor c) { return c.value() < 80; }), 20)
        << "the text";
    EXPECT_GT(Count(image, {121, 16, 60, 8}, [](QColor c) { return c == QColor(6, 176, 37); }), 200)
        << "the bar's fill";
    Screenshot(*display.WidgetOf(&view), "search-running");

    search.SetSearchText("Создание игры!");
    EXPECT_EQ(search.GetSearchText(), "Создание игры!");
    search.ShowSearch(false);
    EXPECT_FALSE(search.IsWindowVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return search.progressRunning == 0; }, kWait));
}

TEST_F(SearchPlayersQtTest, TheStopEndsTheProgressWhileTheWindowStillShows) {
    search.ShowSearch(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return search.progressRunning == 1; }, kWait));
    search.stopProgress = true;
    EXPECT_TRUE(QTest::qWaitFor([&] { return search.progressRunning == 0; }, kWait));
    EXPECT_TRUE(search.IsWindowVisible());
}

// Every change of a window, passed on to the display, and whether one was made on another
// thread than the loop's.
class ThreadWatch : public platform::WndObserver {
public:
    explicit ThreadWatch(platform::qt::Display& display) : display(display) {
        platform::Wnd::SetObserver(this);
    }
    ~ThreadWatch() override { platform::Wnd::SetObserver(&display); }
    void OnWndChanged(platform::Wnd& wnd, platform::WndChange what) override {
        if (&wnd == bar && std::this_thread::get_id() != loopThread)
            offLoop = true;
        display.OnWndChanged(wnd, what);
    }
    platform::qt::Display& display;
    const platform::Wnd* bar = nullptr;
    std::thread::id loopThread = std::this_thread::get_id();
    bool offLoop = false;
};

// The search shows and hides the window from its own thread: the bar runs on the loop all the
// same, one bar however often it is shown, and ends once the window is hidden.
TEST_F(SearchPlayersQtTest, ShownFromAnotherThreadTheBarRunsOnTheLoop) {
    ThreadWatch watch(display);
    watch.bar = search.GetChildren().front();
    std::thread([&] { search.ShowSearch(true); }).join();
    EXPECT_TRUE(search.IsWindowVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return search.GetProgressPos() >= 20; }, kWait));
    EXPECT_EQ(search.progressRunning, 1);
    search.ShowSearch(true);
    std::thread([&] { search.ShowSearch(true); }).join();
    ASSERT_TRUE(RunsACycle(190, 20));
    EXPECT_EQ(search.progressRunning, 1) << "one bar";
    std::thread([&] { search.ShowSearch(false); }).join();
    EXPECT_FALSE(search.IsWindowVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return search.progressRunning == 0; }, kWait));
    const int ended = search.GetProgressPos();
    bool later = false;
    loop.PostTaskAfter(4 * CSearchPlayers::kStepWait, [&] { later = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return later; }, kWait));
    EXPECT_EQ(search.GetProgressPos(), ended) << "the bar stays where it ended";
    EXPECT_FALSE(watch.offLoop) << "the bar moved on the loop's thread only";
}

// A window destroyed while its bar runs takes the bar with it: the loop's turn for its next
// step comes and finds nothing to do.
TEST_F(SearchPlayersQtTest, DestroyedWhileItsBarRunsTheBarGoesWithIt) {
    auto other = std::make_unique<CSearchPlayers>();
    ASSERT_TRUE(other->Create(&view));
    other->ShowSearch(true);
    EXPECT_EQ(other->progressRunning, 1) << "running from the call on the loop's thread";
    ASSERT_TRUE(QTest::qWaitFor([&] { return other->GetProgressPos() >= 2; }, kWait));
    other.reset();
    bool later = false;
    loop.PostTaskAfter(4 * CSearchPlayers::kStepWait, [&] { later = true; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return later; }, kWait));
}

} // namespace
