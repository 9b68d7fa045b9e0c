// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvel/players/BankGame.h"

#include "platform/core/Desktop.h"
#include "tarvel/Pause.h"
#include "tarvel/Timing.h"
#include "tarvel/dialogs/Utilities.h"
#include "tarvel/resources/ResourceIds.h"
#include "tarvel/resources/Resources.h"

#include <optional>

int CBankGame::InitBankGame(platform::Wnd* parent) {
    const int created = InitFinance(kBankShape, kBankBarrel, parent);
    ShowWindow(true);
    return created;
}

void CBankGame::BankGameAnim() {
    // Counted here rather than when the thread starts, so that a program waiting for the
    // count to fall to 0 cannot miss a blink that is about to begin.
    const bool stop = staticStopProcess;
    ++staticCountProcess;
    const bool started = blinks.Start([this, stop] {
        if (!stop)
            Blink().Run();
        --staticCountProcess;
        PostToParent(platform::WM_ANIMATION_ENDED);
    });
    if (!started)
        --staticCountProcess;
}

CStep CBankGame::Blink() {
    std::optional<platform::Region> glitterShape;
    std::optional<platform::Region> barrelShape;
    CreateCustomRgn(glitterShape, kGlitterShape);
    CreateCustomRgn(barrelShape, kBankShape);
    const platform::Bitmap glitter = platform::LoadBitmap(TarvelResources(), kBankGlitter);
    SetGlitter(glitter);
    animating = true;
    SetWindowRgn(std::move(glitterShape));
    Invalidate();

    co_await CPause(timing::kBankBlinkShown);

    SetWindowRgn(std::move(barrelShape));
    animating = false;
    Invalidate();
    ReleaseGlitter(glitter);
}

void CBankGame::SetGlitter(const platform::Bitmap& bitmap) {
    std::lock_guard lock(glitterMutex_);
    glitter_ = bitmap;
}

// A blink that began meanwhile has put up its own picture and keeps it.
void CBankGame::ReleaseGlitter(const platform::Bitmap& bitmap) {
    std::lock_guard lock(glitterMutex_);
    if (glitter_.picture == bitmap.picture)
        glitter_.Reset();
}

void CBankGame::OnPaint(platform::DC& dc) {
    if (!animating) {
        DrawPicture(dc);
        moneyLabel.Draw(dc);
        return;
    }
    std::unique_lock lock(glitterMutex_);
    const platform::Bitmap shown = glitter_;
    lock.unlock();
    const platform::Size size = GetPictureSize();
    dc.StretchBitmap(shown, {0, 0, size.cx, size.cy});
}
