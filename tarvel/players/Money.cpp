// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvel/players/Money.h"

#include "platform/core/Desktop.h"
#include "platform/core/MessageLoop.h"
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
    spins.clear();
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
    if (staticStopProcess)
        return;
    stopped = false;
    platform::MessageLoop* loop = GetLoop();
    if (!loop)
        return;
    spins.remove_if([](const CStep& spin) { return spin.Done(); });
    spins.push_back(Spin());
    spins.back().Start(*loop);
}

CStep CMoney::Spin() {
    const CRunningCount running(staticCountProcess);
    if (!IsWindow())
        co_return;
    std::array<Frame, kFrames> frames;
    for (int i = 0; i < kFrames; ++i) {
        frames[i].picture = platform::LoadBitmap(TarvelResources(), kFramePictures[i]);
        CreateCustomRgn(frames[i].shape, kFrameShapes[i]);
    }
    for (int i = 0; !stopped; i = (i + 1) % kFrames) {
        ShowFrame(i, frames[i]);
        co_await CPause(timing::kCoinFrameShown);
        if (staticStopProcess)
            break;
    }
    framePicture_.Reset();
    PostToParent(platform::WM_ANIMATION_ENDED);
}

void CMoney::ShowFrame(int index, const Frame& f) {
    framePicture_ = f.picture;
    frame = index;
    SetWindowRgn(f.shape);
    Invalidate();
}

void CMoney::StopRotate() {
    std::optional<platform::Region> round;
    CreateCustomRgn(round, kCoinFaceUpShape);
    stopped = true;
    frame = 0;
    SetWindowRgn(std::move(round));
    Invalidate();
}

void CMoney::OnPaint(platform::DC& dc) {
    dc.StretchBitmap(stopped ? restingPicture_ : framePicture_, {0, 0, kSize, kSize});
}
