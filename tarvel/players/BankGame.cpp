// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvel/players/BankGame.h"

#include "platform/core/Desktop.h"
#include "platform/core/MessageLoop.h"
#include "tarvel/Pause.h"
#include "tarvel/RunningCount.h"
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
    platform::MessageLoop* loop = GetLoop();
    if (staticStopProcess || !loop)
        return;
    blinks.remove_if([](const CStep& blink) { return blink.Done(); });
    blinks.push_back(Blink());
    blinks.back().Start(*loop);
}

CStep CBankGame::Blink() {
    const CRunningCount running(staticCountProcess);
    std::optional<platform::Region> glitterShape;
    std::optional<platform::Region> barrelShape;
    CreateCustomRgn(glitterShape, kGlitterShape);
    CreateCustomRgn(barrelShape, kBankShape);
    const platform::Bitmap glitter = platform::LoadBitmap(TarvelResources(), kBankGlitter);
    glitter_ = glitter;
    animating = true;
    SetWindowRgn(std::move(glitterShape));
    Invalidate();

    co_await CPause(timing::kBankBlinkShown);

    SetWindowRgn(std::move(barrelShape));
    animating = false;
    Invalidate();
    ReleaseGlitter(glitter);
    PostToParent(platform::WM_ANIMATION_ENDED);
}

// A blink that began meanwhile has put up its own picture and keeps it.
void CBankGame::ReleaseGlitter(const platform::Bitmap& bitmap) {
    if (glitter_.picture == bitmap.picture)
        glitter_.Reset();
}

void CBankGame::OnPaint(platform::DC& dc) {
    if (!animating) {
        DrawPicture(dc);
        moneyLabel.Draw(dc);
        return;
    }
    const platform::Size size = GetPictureSize();
    dc.StretchBitmap(glitter_, {0, 0, size.cx, size.cy});
}
