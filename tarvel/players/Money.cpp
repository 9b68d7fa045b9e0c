// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvel/players/Money.h"

#include "platform/core/Desktop.h"
#include "tarvel/Pause.h"
#include "tarvel/RunningCount.h"
#include "tarvel/Timing.h"
#include "tarvel/dialogs/Utilities.h"
#include "tarvel/resources/ResourceIds.h"
#include "tarvel/resources/Resources.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>

using platform::Point;

namespace {

// Picture and shape of each frame of a turn.
constexpr std::array<unsigned, CMoney::kFrames> kFramePictures = {
    kCoinFaceUp, kCoinTilted, kCoinSteep, kCoinEdgeOn, kCoinSteep, kCoinTilted};
constexpr std::array<unsigned, CMoney::kFrames> kFrameShapes = {kCoinFaceUpShape, kCoinTiltedShape,
                                                                kCoinSteepShape,  kCoinEdgeOnShape,
                                                                kCoinSteepShape,  kCoinTiltedShape};

} // namespace

struct CMoney::Frame {
    platform::Bitmap picture;
    std::optional<platform::Region> shape;
};

CMoney::~CMoney() {
    stopped = true;
    spins.JoinAll();
    DestroyWindow();
}

int CMoney::InitMoney(platform::Wnd* parent) {
    restingPicture_ = platform::LoadBitmap(TarvelResources(), kCoinFaceUp);
    CreateWnd(parent, {0, 0, kSize, kSize}, false);
    return 0;
}

void CMoney::SetMoneyPos(const Point& p) {
    SetPos(p);
    BringToTop();
}

Point CMoney::GetMoneyPos() const {
    return GetParent() ? GetPos() : Point{0, 0};
}

CStep CMoney::Fly(int x, int y) {
    const CRunningCount running(staticCountProcess);
    Point at = GetMoneyPos();
    // Wide enough that no pair of coordinates overflows; each step stays between the two.
    const long long dx = static_cast<long long>(x) - at.x;
    const long long dy = static_cast<long long>(at.y) - y; // positive upwards
    const int steps = std::max(std::llabs(dx), std::llabs(dy)) <= timing::kCoinShortFlightPx
                          ? timing::kCoinShortFlightSteps
                          : timing::kCoinLongFlightSteps;
    const int sx = static_cast<int>(dx / steps);
    const int sy = static_cast<int>(dy / steps);
    for (int i = 1; i <= steps - 2 && !staticStopProcess; ++i) {
        at.x += sx;
        at.y -= sy;
        SetMoneyPos(at);
        co_await CPause(timing::kCoinStepWait);
    }
    SetMoneyPos(x, y);
}

CStep CMoney::FlyAndLand(int x, int y) {
    co_await Fly(x, y);
    if (staticSound)
        platform::PlayWave(kSoundCoinLanding,
                           TarvelResources().Find(platform::ResourceType::Wave, kSoundCoinLanding));
}

void CMoney::RotateMoney() {
    // Counted here rather than when the thread starts, so that a program waiting for the
    // count to fall to 0 cannot miss a spin that is about to begin; and marked as spinning
    // here, so that a StopRotate right after this call is never undone by the new thread.
    const bool stop = staticStopProcess;
    ++staticCountProcess;
    if (!stop)
        stopped = false;
    const bool started = spins.Start([this, stop] {
        if (!stop)
            Spin().Run();
        --staticCountProcess;
        PostToParent(platform::WM_ANIMATION_ENDED);
    });
    if (!started)
        --staticCountProcess;
}

CStep CMoney::Spin() {
    if (!IsWindow())
        co_return;
    std::array<Frame, kFrames> frames;
    for (int i = 0; i < kFrames; ++i) {
        frames[i].picture = platform::LoadBitmap(TarvelResources(), kFramePictures[i]);
        CreateCustomRgn(frames[i].shape, kFrameShapes[i]);
    }
    for (int i = 0; ShowFrame(i, frames[i]); i = (i + 1) % kFrames) {
        co_await CPause(timing::kCoinFrameShown);
        if (staticStopProcess || stopped)
            break;
    }
    std::lock_guard lock(pictureMutex_);
    framePicture_.Reset();
}

bool CMoney::ShowFrame(int index, const Frame& f) {
    {
        std::lock_guard lock(shapeMutex_);
        if (stopped)
            return false;
        {
            std::lock_guard pictureLock(pictureMutex_);
            framePicture_ = f.picture;
        }
        frame = index;
        SetWindowRgn(f.shape);
    }
    Invalidate();
    return true;
}

void CMoney::StopRotate() {
    std::optional<platform::Region> round;
    CreateCustomRgn(round, kCoinFaceUpShape);
    {
        std::lock_guard lock(shapeMutex_);
        stopped = true;
        frame = 0;
        SetWindowRgn(std::move(round));
    }
    Invalidate();
}

void CMoney::OnPaint(platform::DC& dc) {
    std::unique_lock lock(pictureMutex_);
    const platform::Bitmap shown = stopped ? restingPicture_ : framePicture_;
    lock.unlock();
    dc.StretchBitmap(shown, {0, 0, kSize, kSize});
}
