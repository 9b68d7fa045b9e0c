// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/Display.h"

#include "platform/core/Desktop.h"
#include "platform/core/MessageLoop.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <thread>

using namespace std::chrono_literals;
using platform::MessageLoop;
using platform::Point;
using platform::Rect;
using platform::Region;
using platform::Wnd;

namespace {

// Paints itself red and records what reaches it.
class Probe : public Wnd {
public:
    bool OnEraseBkgnd(platform::DC& dc) override {
        ++erases;
        dc.FillSolidRect(GetClientRect(), platform::RGB(200, 0, 0));
        return true;
    }
    void OnLButtonDown(unsigned, Point p) override { clicks.push_back(p); }
    platform::LRESULT WindowProc(platform::UINT msg, platform::WPARAM w,
                                 platform::LPARAM l) override {
        threads.push_back(std::this_thread::get_id());
        if (onMessage)
            onMessage(msg, w);
        return msg == platform::WM_TIMER ? Wnd::WindowProc(msg, w, l) : 7;
    }
    int erases = 0;
    std::vector<Point> clicks;
    std::vector<std::thread::id> threads;
    std::function<void(platform::UINT, platform::WPARAM)> onMessage;
};

struct DisplayTest : ::testing::Test {
    MessageLoop loop;
    platform::qt::Display display{loop};
    Wnd top;
    Probe a, b;
    DisplayTest() {
        top.CreateWnd(nullptr, {0, 0, 300, 200});
        a.CreateWnd(&top, {10, 10, 50, 60});
        b.CreateWnd(&top, {20, 20, 60, 70});
    }
    QWidget* W(const Wnd& w) const { return display.WidgetOf(&w); }
    // The window widgets under top, from the bottom of the stacking order up.
    std::vector<QWidget*> QtOrder() const {
        std::vector<QWidget*> order;
        for (QObject* o : W(top)->children())
            if (auto* w = qobject_cast<QWidget*>(o))
                order.push_back(w);
        return order;
    }
    // Runs Qt's event loop until done() or 5 s.
    static bool Spin(const std::function<bool()>& done) {
        QEventLoop events;
        QTimer poll;
        poll.start(1);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (done())
                events.quit();
        });
        QTimer::singleShot(5000, &events, &QEventLoop::quit);
        events.exec();
        return done();
    }
};

} // namespace

TEST_F(DisplayTest, WidgetsFollowTheModelOnTheGuiThread) {
    EXPECT_EQ(W(a)->parentWidget(), W(top));
    EXPECT_EQ(W(a)->geometry(), QRect(10, 10, 40, 50));
    EXPECT_EQ(QtOrder(), (std::vector<QWidget*>{W(a), W(b)}));

    a.BringToTop();
    EXPECT_EQ(QtOrder(), (std::vector<QWidget*>{W(b), W(a)}));
    a.SendToBottom();
    EXPECT_EQ(QtOrder(), (std::vector<QWidget*>{W(a), W(b)}));

    a.MoveWindow({5, 6, 76, 102});
    EXPECT_EQ(W(a)->geometry(), QRect(5, 6, 71, 96));
    a.ShowWindow(false);
    EXPECT_TRUE(W(a)->isHidden());
    a.ShowWindow(true);
    EXPECT_FALSE(W(a)->isHidden());

    a.SetWindowRgn(Region::RoundRect({0, 0, 72, 97}, 4, 4));
    EXPECT_FALSE(W(a)->mask().contains(QPoint(0, 0)));
    EXPECT_TRUE(W(a)->mask().contains(QPoint(1, 0)));
    a.SetWindowRgn(Region{}); // shaped to nothing: nothing of it shows
    EXPECT_TRUE(W(a)->isHidden());
    a.SetWindowRgn(std::nullopt); // no shape: the whole rectangle
    EXPECT_FALSE(W(a)->isHidden());
    EXPECT_TRUE(W(a)->mask().isEmpty());

    b.DestroyWindow();
    EXPECT_EQ(W(b), nullptr);
    EXPECT_EQ(QtOrder(), (std::vector<QWidget*>{W(a)}));
}

TEST_F(DisplayTest, AShownWindowMovedOrResizedByTheModelOrTheUserStaysInStep) {
    W(top)->show();
    top.MoveWindow({40, 50, 440, 350});
    EXPECT_EQ(W(top)->geometry(), QRect(40, 50, 400, 300));
    EXPECT_EQ(top.GetWindowRect(), (Rect{40, 50, 440, 350}));
    W(top)->setGeometry(60, 70, 500, 400); // as the window manager would
    EXPECT_EQ(top.GetWindowRect(), (Rect{60, 70, 560, 470}));
}

TEST_F(DisplayTest, ChangesFromAWorkerReachTheWidgetThroughTheLoopInTheirFinalState) {
    std::thread worker([&] {
        for (int i = 0; i < 200; ++i) {
            a.SetPos({i, 2 * i});
            (i % 2 ? a : b).BringToTop();
        }
        a.ShowWindow(false);
    });
    worker.join();
    ASSERT_TRUE(Spin([&] { return W(a)->isHidden(); }));
    EXPECT_EQ(W(a)->pos(), QPoint(199, 398));
    EXPECT_EQ(QtOrder(), (std::vector<QWidget*>{W(b), W(a)})); // i = 199 raised a last
}

TEST_F(DisplayTest, PaintingAndClicksReachTheWindow) {
    W(top)->show();
    QImage shot = W(top)->grab().toImage();
    EXPECT_GT(a.erases, 0);
    EXPECT_EQ(shot.pixelColor(12, 12), QColor(200, 0, 0));
    QTest::mouseClick(W(b), Qt::LeftButton, {}, QPoint(3, 4));
    EXPECT_EQ(b.clicks, (std::vector<Point>{{3, 4}}));
    EXPECT_TRUE(a.clicks.empty());
}

TEST_F(DisplayTest, TimersAndSendsFromWorkersRunOnTheGuiThreadInsideQtsEventLoop) {
    int fired = 0;
    a.onMessage = [&](platform::UINT msg, platform::WPARAM id) {
        if (msg == platform::WM_TIMER && ++fired == 3)
            a.KillTimer(id);
    };
    std::atomic<platform::LRESULT> answer{0};
    std::thread worker([&] {
        a.SetTimer(101, 0);
        answer = a.SendMessage(platform::WM_USER + 1);
    });
    ASSERT_TRUE(Spin([&] { return fired == 3 && answer == 7; }));
    worker.join();
    for (auto id : a.threads)
        EXPECT_EQ(id, std::this_thread::get_id());
}

// A window that posts to itself again on every message: the pump returns to Qt between
// messages and comes back for the rest by itself (no timer wakes it until Qt has had a turn),
// and the loop's timer armed then fires while the flood goes on.
TEST_F(DisplayTest, AFloodOfPostsLeavesQtItsTurnsAndTheLoopTimerFires) {
    constexpr platform::UINT kFlood = platform::WM_USER + 2;
    constexpr int kGuard = 200'000; // so that a flood that nothing stops ends too
    int floods = 0, qtTurns = 0;
    bool fired = false;
    bool afterQtTurn = false, afterTimer = false; // the flood went on after them
    a.onMessage = [&](platform::UINT msg, platform::WPARAM id) {
        if (msg == platform::WM_TIMER) {
            fired = true;
            a.KillTimer(id);
            return;
        }
        if (!afterQtTurn && qtTurns > 0) {
            afterQtTurn = true;
            a.SetTimer(101, 15);
        }
        afterTimer = afterTimer || fired;
        if (++floods < kGuard && !afterTimer)
            a.PostMessage(kFlood);
    };
    QTimer qt;
    QObject::connect(&qt, &QTimer::timeout, [&] { qtTurns += floods > 0; }); // once it began
    qt.start(0);
    a.PostMessage(kFlood);
    EXPECT_TRUE(Spin([&] { return afterTimer; }));
}

TEST_F(DisplayTest, AMessageBoxAskedFromAWorkerIsShownOnTheGuiThread) {
    QString text;
    QTimer answerer;
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            text = box->text();
            box->button(QMessageBox::Yes)->click();
        }
    });
    answerer.start(5);
    std::atomic<int> result{0};
    std::thread worker([&] {
        result = platform::MessageBox(&a, "Начать новую партию?", "Внимание", platform::MB_YESNO);
    });
    ASSERT_TRUE(Spin([&] { return result != 0; }));
    worker.join();
    EXPECT_EQ(result.load(), platform::IDYES);
    EXPECT_EQ(text, QString("Начать новую партию?"));
}

TEST_F(DisplayTest, TheTitleReachesTheWidgetAtCreationOnTheGuiThreadAndFromAWorker) {
    Wnd frame;
    frame.SetWindowText("Карточная игра Крамеля");
    frame.CreateWnd(nullptr, {0, 0, 640, 480});
    EXPECT_EQ(W(frame)->windowTitle(), QString("Карточная игра Крамеля"));
    top.SetWindowText("Статистика");
    EXPECT_EQ(W(top)->windowTitle(), QString("Статистика"));

    const QString numbered("Карточная игра Крамеля - Игра №3");
    std::thread worker([&] { frame.SetWindowText(numbered.toStdString()); });
    worker.join();
    ASSERT_TRUE(Spin([&] { return W(frame)->windowTitle() == numbered; }));
}

TEST_F(DisplayTest, ClosingATopLevelWidgetAsksTheModelWhichHidesByDefault) {
    struct Frame : Wnd {
        int closes = 0;
        void OnClose() override { ++closes; }
    } frame;
    frame.CreateWnd(nullptr, {0, 0, 640, 480});
    W(frame)->show();
    EXPECT_FALSE(W(frame)->close());
    EXPECT_EQ(frame.closes, 1);
    ASSERT_NE(W(frame), nullptr);
    EXPECT_TRUE(W(frame)->isVisible());
    EXPECT_TRUE(frame.IsWindowVisible());

    W(top)->show();
    W(top)->close();
    EXPECT_FALSE(top.IsWindowVisible());
    ASSERT_NE(W(top), nullptr);
    EXPECT_TRUE(W(top)->isHidden());
}

// Cards and coins are clicked all the time; the keys must stay with the window that has them.
TEST_F(DisplayTest, ClickingAChildLeavesTheFocusWhereItWas) {
    W(top)->show();
    W(top)->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(W(top)));
    W(top)->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), W(top));
    QTest::mouseClick(W(a), Qt::LeftButton, {}, QPoint(3, 4));
    EXPECT_EQ(a.clicks.size(), 1u);
    EXPECT_EQ(QApplication::focusWidget(), W(top));
}
