// SPDX-License-Identifier: GPL-3.0-or-later
// A game step animating the whole pack on a worker while the view's thread keeps handling its
// messages, reads what a paint reads and hurries the animations: what the thread sanitizer
// checks.
#include "platform/core/MessageLoop.h"
#include "tarvel/cards/Card.h"

#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

using namespace std::chrono_literals;
using platform::Rect;

namespace {

constexpr platform::UINT kLaid = platform::WM_USER + 900;
constexpr platform::UINT kStepDone = platform::WM_USER + 901;
constexpr int kCards = 36;

class ThreadView : public platform::Wnd {
public:
    platform::LRESULT WindowProc(platform::UINT msg, platform::WPARAM wParam,
                                 platform::LPARAM lParam) override {
        if (msg == kLaid)
            ++laid;
        else if (msg == kStepDone)
            done = true;
        return Wnd::WindowProc(msg, wParam, lParam);
    }
    // The flags a repaint of every card reads, and the hurry once the step has run a while.
    // Nothing here takes the window model's lock: that would order the worker's writes after
    // these reads and hide a race on the flags.
    void OnTimer(std::uintptr_t) override {
        if (animations.staticCountProcess > 0)
            ++busyTicks;
        for (const CCard* card : cards)
            shownFaces += card->forcedOpen || card->open;
        if (busyTicks == 10)
            animations.staticStopProcess = true;
    }

    CCardAnimations animations;
    std::vector<CCard*> cards;
    int laid = 0;
    bool done = false;
    int busyTicks = 0;
    long shownFaces = 0;
};

platform::Point Target(int k) {
    return {20 + 10 * k, 300 + k % 3};
}

TEST(CardThreadTest, WorkerAnimatesThePackWhileTheViewHandlesMessages) {
    platform::MessageLoop loop;
    ThreadView view;
    ASSERT_TRUE(view.CreateWnd(nullptr, {0, 0, 800, 600}));
    std::vector<std::unique_ptr<CCard>> cards;
    for (int k = 0; k < kCards; ++k) {
        cards.push_back(std::make_unique<CCard>(view.animations));
        ASSERT_TRUE(cards.back()->CreateCard({0, 0, 71, 96}, &view,
                                             platform::ResourceModule(nullptr), 0, 0));
        view.cards.push_back(cards.back().get());
    }
    ASSERT_TRUE(view.SetTimer(1, 10));

    std::thread step([&] {
        for (int k = 0; k < kCards; ++k) {
            cards[k]->CardMove(Target(k).x, Target(k).y, k % 2 == 0);
            cards[k]->CardOpen(true, 50, 70);
            view.SendMessage(kLaid, static_cast<platform::WPARAM>(k));
        }
        view.PostMessage(kStepDone);
    });
    const bool finished = loop.RunUntil([&] { return view.done; }, 60s);
    step.join();
    view.KillTimer(1);

    ASSERT_TRUE(finished);
    EXPECT_EQ(view.laid, kCards);
    EXPECT_GE(view.busyTicks, 10) << "the view ran while the cards moved";
    EXPECT_EQ(view.animations.staticCountProcess, 0);
    // Turned cards take the table size; once hurried, a card turns without resizing.
    bool hurried = false;
    for (int k = 0; k < kCards; ++k) {
        const Rect r = cards[k]->GetWindowRect();
        EXPECT_EQ(r.TopLeft(), Target(k)) << "card " << k;
        EXPECT_TRUE(cards[k]->open) << "card " << k;
        EXPECT_EQ(cards[k]->GetWindowRgn()->Bounds(), (Rect{0, 0, 51, 71})) << "card " << k;
        const bool full = r.GetSize() == platform::Size{71, 96};
        EXPECT_TRUE(full || r.GetSize() == (platform::Size{50, 70})) << "card " << k;
        EXPECT_TRUE(full || !hurried) << "card " << k << " turned after the hurry";
        hurried = hurried || full;
    }
    EXPECT_TRUE(hurried) << "the hurry reached the step";
}

} // namespace
