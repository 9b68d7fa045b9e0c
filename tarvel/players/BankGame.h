// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tarvel/Step.h"
#include "tarvel/players/AnimationThreads.h"
#include "tarvel/players/Finance.h"

#include <atomic>

// The bank: a barrel with its amount written on it, that glitters for a moment when money
// goes in or out.
//
// The glitter is written once as a step (tarvel/Step.h) and runs on a thread of its own. A worker
// cannot draw into a window here, so the blink is kept as the window's state: the thread puts up
// the glitter picture and its shape, sets `animating` and asks for a repaint, and the paint (on the
// window's thread) draws the glitter instead of the barrel and the amount while `animating` holds.
// A repaint during the blink therefore never brings the barrel back before the blink ends.
class CBankGame : public CFinance {
public:
    static constexpr platform::Size kBankSize{60, 49};

    // This bank's blinks running; "start no more blinks". The table has one bank, so they
    // are the table's.
    std::atomic<int> staticCountProcess{0};
    std::atomic<bool> staticStopProcess{false};

    CBankGame() : CFinance(kBankSize) {}
    // Waits for the blinks, which draw on this window.
    ~CBankGame() override { blinks.JoinAll(); }

    // The barrel, shown at once with 0р. Non-zero when the window was made.
    int InitBankGame(platform::Wnd* parent);
    // One blink on a new thread; returns at once. It is counted in staticCountProcess from
    // this call on, and does nothing when staticStopProcess is set now.
    void BankGameAnim();

    void OnPaint(platform::DC& dc) override;

    std::atomic<bool> animating{false};

private:
    CStep Blink();
    void SetGlitter(const platform::Bitmap& bitmap);
    void ReleaseGlitter(const platform::Bitmap& bitmap);

    mutable std::mutex glitterMutex_;
    platform::Bitmap glitter_;
    CAnimationThreads blinks;
};
