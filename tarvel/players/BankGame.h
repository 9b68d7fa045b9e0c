// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tarvel/Step.h"
#include "tarvel/players/Finance.h"

#include <list>

// The bank: a barrel with its amount written on it, that glitters for a moment when money
// goes in or out.
//
// The glitter is written once as a step (tarvel/Step.h) that runs beside the step that started
// it, on the window's loop, whose timer ends it. The blink is kept as the window's state: it puts
// up the glitter picture and its shape, sets `animating` and asks for a repaint, and the paint
// draws the glitter instead of the barrel and the amount while `animating` holds. A repaint
// during the blink therefore never brings the barrel back before the blink ends. Blinks are
// started on the window's thread.
class CBankGame : public CFinance {
public:
    static constexpr platform::Size kBankSize{60, 49};

    // This bank's blinks running; "start no more blinks". The table has one bank, so they
    // are the table's.
    int staticCountProcess = 0;
    bool staticStopProcess = false;

    CBankGame() : CFinance(kBankSize) {}

    // The barrel, shown at once with 0р. Non-zero when the window was made.
    int InitBankGame(platform::Wnd* parent);
    // Puts up the glitter and returns; the window's loop ends the blink. It is counted in
    // staticCountProcess from this call on, and does nothing when staticStopProcess is set
    // now or the window has no loop.
    void BankGameAnim();

    void OnPaint(platform::DC& dc) override;

    bool animating = false;

private:
    CStep Blink();
    void ReleaseGlitter(const platform::Bitmap& bitmap);

    platform::Bitmap glitter_;
    // The blinks started; a new blink drops those that have ended. One still running goes
    // with the bank and is never resumed.
    std::list<CStep> blinks;
};
