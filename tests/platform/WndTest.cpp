// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/Wnd.h"

#include "platform/core/MessageLoop.h"

#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <thread>

using platform::Point;
using platform::Rect;
using platform::Region;
using platform::Size;
using platform::Wnd;

namespace {

struct Family {
    Wnd parent;
    Wnd a, b, c;
    Family() {
        parent.CreateWnd(nullptr, {0, 0, 800, 600});
        a.CreateWnd(&parent, {0, 0, 10, 10});
        b.CreateWnd(&parent, {0, 0, 10, 10});
        c.CreateWnd(&parent, {0, 0, 10, 10});
    }
    std::vector<Wnd*> Order() const { return parent.GetChildren(); }
};

} // namespace

TEST(Wnd, NewChildrenGoOnTopAndRestackingMovesOneWindow) {
    Family f;
    EXPECT_EQ(f.Order(), (std::vector<Wnd*>{&f.c, &f.b, &f.a}));
    f.a.BringToTop();
    EXPECT_EQ(f.Order(), (std::vector<Wnd*>{&f.a, &f.c, &f.b}));
    f.a.SendToBottom();
    EXPECT_EQ(f.Order(), (std::vector<Wnd*>{&f.c, &f.b, &f.a}));
    f.c.PlaceBelow(f.b);
    EXPECT_EQ(f.Order(), (std::vector<Wnd*>{&f.b, &f.c, &f.a}));
    f.a.PlaceBelow(f.b);
    EXPECT_EQ(f.Order(), (std::vector<Wnd*>{&f.b, &f.a, &f.c}));
    EXPECT_EQ(f.a.GetStackIndex(), 1);
    EXPECT_EQ(f.parent.GetStackIndex(), -1);
}

TEST(Wnd, PlaceBelowIgnoresWindowsOfAnotherParent) {
    Family f;
    Wnd stranger;
    stranger.CreateWnd(nullptr, {0, 0, 5, 5});
    f.a.PlaceBelow(stranger);
    f.a.PlaceBelow(f.a);
    EXPECT_EQ(f.Order(), (std::vector<Wnd*>{&f.c, &f.b, &f.a}));
}

TEST(Wnd, GeometryVisibilityAndShape) {
    Family f;
    f.a.SetPos({-5, 30});
    EXPECT_EQ(f.a.GetWindowRect(), (Rect{-5, 30, 5, 40}));
    f.a.SetSize({71, 96});
    EXPECT_EQ(f.a.GetWindowRect(), (Rect{-5, 30, 66, 126}));
    EXPECT_EQ(f.a.GetClientRect(), (Rect{0, 0, 71, 96}));
    f.a.MoveWindow({1, 2, 7, 102});
    EXPECT_EQ(f.a.GetPos(), (Point{1, 2}));
    EXPECT_EQ(f.a.GetSize(), (Size{6, 100}));

    EXPECT_TRUE(f.a.IsWindowVisible());
    f.a.ShowWindow(false);
    EXPECT_FALSE(f.a.IsWindowVisible());

    EXPECT_FALSE(f.a.GetWindowRgn().has_value());
    f.a.SetWindowRgn(Region{});
    ASSERT_TRUE(f.a.GetWindowRgn().has_value());
    EXPECT_TRUE(f.a.GetWindowRgn()->IsEmpty());
    f.a.SetWindowRgn(std::nullopt);
    EXPECT_FALSE(f.a.GetWindowRgn().has_value());
}

TEST(Wnd, DestroyingDetachesFromTheParentAndOrphansChildren) {
    auto parent = std::make_unique<Wnd>();
    parent->CreateWnd(nullptr, {0, 0, 100, 100});
    Wnd child, grandchild;
    child.CreateWnd(parent.get(), {0, 0, 10, 10});
    grandchild.CreateWnd(&child, {0, 0, 5, 5});
    child.DestroyWindow();
    EXPECT_FALSE(child.IsWindow());
    EXPECT_TRUE(parent->GetChildren().empty());
    EXPECT_EQ(grandchild.GetParent(), nullptr);
    EXPECT_FALSE(child.CreateWnd(&child, {}));
    EXPECT_TRUE(child.CreateWnd(parent.get(), {0, 0, 1, 1}));
    parent.reset();
    EXPECT_EQ(child.GetParent(), nullptr);
}

TEST(Wnd, ObserverHearsEveryChange) {
    struct Recorder : platform::WndObserver {
        std::vector<platform::WndChange> changes;
        void OnWndChanged(Wnd&, platform::WndChange what) override { changes.push_back(what); }
    } recorder;
    Wnd::SetObserver(&recorder);
    {
        Family f;
        recorder.changes.clear();
        f.a.SetPos({1, 1});
        f.a.BringToTop();
        f.a.ShowWindow(false);
        f.a.ShowWindow(false); // no change, no notice
        f.a.SetWindowRgn(Region{});
        f.a.Invalidate();
        f.a.DestroyWindow();
    }
    Wnd::SetObserver(nullptr);
    using C = platform::WndChange;
    std::vector<C> expected{C::Geometry, C::Stacking, C::Visibility,
                            C::Shape,    C::Paint,    C::Destroyed};
    ASSERT_GE(recorder.changes.size(), expected.size());
    EXPECT_EQ(std::vector<C>(recorder.changes.begin(), recorder.changes.begin() + 6), expected);
}

// A game step on a worker titles the frame while the GUI thread reads the title: every read
// is one whole title, and the observer, told after each real change, already sees it.
TEST(Wnd, TheTitleIsSetFromAWorkerAndEachRealChangeIsHeardOnce) {
    const std::string kTitles[] = {"Карточная игра Крамеля", "Карточная игра Крамеля - Игра №1",
                                   "Карточная игра Крамеля - Игра №2"};
    struct Recorder : platform::WndObserver {
        std::vector<std::string> titles; // written on the worker only
        void OnWndChanged(Wnd& wnd, platform::WndChange what) override {
            if (what == platform::WndChange::Text)
                titles.push_back(wnd.GetWindowText());
        }
    } recorder;
    Wnd frame;
    frame.CreateWnd(nullptr, {0, 0, 640, 480});
    Wnd::SetObserver(&recorder);
    std::atomic<bool> done{false};
    std::thread worker([&] {
        for (const std::string& title : kTitles) {
            frame.SetWindowText(title);
            frame.SetWindowText(title); // the same again: no change, no notice
        }
        done = true;
    });
    const std::set<std::string> possible{"", kTitles[0], kTitles[1], kTitles[2]};
    while (!done)
        EXPECT_TRUE(possible.count(frame.GetWindowText()));
    worker.join();
    Wnd::SetObserver(nullptr);
    EXPECT_EQ(frame.GetWindowText(), kTitles[2]);
    EXPECT_EQ(recorder.titles, (std::vector<std::string>(std::begin(kTitles), std::end(kTitles))));
}

// Many threads move, restack, show and shape the same children at once; the tree must stay
// whole: every child exactly once in its parent's list, every rectangle one that was written.
TEST(WndStress, ConcurrentChangesKeepTheTreeConsistent) {
    Wnd parent;
    parent.CreateWnd(nullptr, {0, 0, 800, 600});
    std::vector<std::unique_ptr<Wnd>> kids(36);
    for (auto& k : kids) {
        k = std::make_unique<Wnd>();
        k->CreateWnd(&parent, {0, 0, 71, 96});
    }
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t) {
        threads.emplace_back([&, t] {
            std::mt19937 rng(t);
            while (!go)
                std::this_thread::yield();
            for (int i = 0; i < 4000; ++i) {
                Wnd& w = *kids[rng() % kids.size()];
                int v = static_cast<int>(rng() % 500);
                switch (rng() % 6) {
                case 0:
                    w.MoveWindow({v, v, v + 71, v + 96});
                    break;
                case 1:
                    w.BringToTop();
                    break;
                case 2:
                    w.SendToBottom();
                    break;
                case 3:
                    w.PlaceBelow(*kids[rng() % kids.size()]);
                    break;
                case 4:
                    w.ShowWindow(v % 2 == 0);
                    break;
                default:
                    w.SetWindowRgn(Region::RoundRect({0, 0, 72, 97}, 4, 4));
                    break;
                }
                (void)w.GetStackIndex();
                (void)parent.GetChildren();
            }
        });
    }
    go = true;
    for (auto& t : threads)
        t.join();

    auto order = parent.GetChildren();
    ASSERT_EQ(order.size(), kids.size());
    std::set<Wnd*> unique(order.begin(), order.end());
    EXPECT_EQ(unique.size(), kids.size());
    for (auto& k : kids) {
        EXPECT_EQ(k->GetParent(), &parent);
        Rect r = k->GetWindowRect();
        EXPECT_TRUE((r == Rect{0, 0, 71, 96}) ||
                    (r.left == r.top && r.Width() == 71 && r.Height() == 96));
    }
}
