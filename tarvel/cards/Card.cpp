// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvel/cards/Card.h"

#include "platform/core/Desktop.h"
#include "tarvel/Pause.h"
#include "tarvel/RunningCount.h"
#include "tarvel/Timing.h"
#include "tarvel/resources/Resources.h"
#include "tarvel/table/MyImage.h"

#include <array>

using platform::Point;
using platform::Rect;

namespace {
// A turn squeezes the card until this many pixels are left on each side of its middle,
// shows it that narrow, then widens it again.
constexpr int kTurnMargin = 5;
constexpr int kTurnMiddleWidth = 6;
// The user's back picture is framed with white pixels in its corners; the lower ones sit
// where a full-height card has its corners.
constexpr int kFrameCornerBottom = 93;
} // namespace

int CCard::BaseWeight(int rank) {
    static constexpr std::array<int, 9> kWeights = {0, 1, 2, 8, 4, 3, 2, 1, 0};
    return rank >= 1 && rank <= 9 ? kWeights[rank - 1] : 0;
}

bool CCard::CreateCard(const Rect& rect, platform::Wnd* parent,
                       const platform::ResourceModule& from, unsigned faceId, unsigned shirtId) {
    if (!CreateWnd(parent, rect, true))
        return false;
    ResetCardSize(0, 0);
    SetBmp(from, faceId, shirtId);
    return true;
}

void CCard::SetBmp(const platform::ResourceModule& from, unsigned faceId, unsigned shirtId) {
    // A picture of any other size is not a card's and is not decoded.
    constexpr platform::Size kPicture{kWidth, kHeight};
    if (faceId != 0)
        faceBitmap = platform::LoadBitmap(from, faceId, kPicture);
    if (shirtId != 0)
        shirtBitmap = platform::LoadBitmap(from, shirtId, kPicture);
}

void CCard::CardClose(const bool& close) {
    open = !close;
    Invalidate();
}

void CCard::ResetCardSize(int width, int height) {
    int w = width == 0 ? kWidth : width;
    int h = height == 0 ? kHeight : height;
    SetWindowRgn(platform::Region::RoundRect({0, 0, w + 1, h + 1}, 4, 4));
}

CStep CCard::Glide(int x, int y, bool fast) {
    const CRunningCount running(animations.staticCountProcess);
    if (Animating()) {
        const int steps = fast ? timing::kFastMoveSteps : timing::kMoveSteps;
        const Point from = GetCardPos();
        const int dx = (x - from.x) / steps;
        const int dy = (y - from.y) / steps;
        for (int k = 1; k <= steps - 2 && Animating(); ++k) {
            SetCardPos(from.x + k * dx, from.y + k * dy);
            co_await CPause(timing::kMoveStepWait);
        }
    }
    SetCardPos(x, y);
}

CStep CCard::GlideAndLand(int x, int y, int type) {
    co_await Glide(x, y, false);
    if (!animations.staticSound || (type != kSoundLaid && type != kSoundReturned))
        co_return;
    const unsigned sound = type == kSoundLaid ? kSoundCardLaid : kSoundCardBack;
    platform::PlayWave(sound, TarvelResources().Find(platform::ResourceType::Wave, sound));
}

CStep CCard::TurnOver(bool side, int width, int height) {
    const CRunningCount running(animations.staticCountProcess);
    co_await Turn(side, width == 0 ? kWidth : width, height == 0 ? kHeight : height);
}

CStep CCard::Turn(bool side, int w, int h) {
    ResetCardSize(w, h);
    if (forcedOpen) {
        open = true;
        Invalidate();
        co_return;
    }
    if (!Animating()) {
        open = side;
        Invalidate();
        co_return;
    }
    if (open == side)
        co_return;
    const Point p = GetCardPos();
    co_await Squeeze(w, [&](int i) { return Rect::FromPosSize({p.x + i, p.y}, {w - 2 * i, h}); });
    MoveWindow(Rect::FromPosSize({p.x + w / 2, p.y}, {kTurnMiddleWidth, h}));
    open = side;
    Invalidate();
    co_await Squeeze(w, [&](int i) {
        return Rect::FromPosSize({p.x + w / 2 - i, p.y}, {2 * i + 1, h});
    });
    MoveWindow(Rect::FromPosSize(p, {w, h}));
}

// i = 1, 7, 13, ... while i <= w / 2 - 5; once the animation is hurried, the next step is the
// last one.
template <class Place> CStep CCard::Squeeze(int w, Place place) {
    const int last = w / 2 - kTurnMargin;
    int i = 1;
    while (i <= last) {
        MoveWindow(place(i));
        co_await CPause(timing::kTurnStepWait);
        if (Animating())
            i += timing::kTurnStepPx;
        else
            i = i < last ? last : last + 1;
    }
}

platform::HRESULT CCard::DrawImage(platform::DC& dc, const Rect& rect) {
    return shirtPicture ? shirtPicture->DrawImage(dc, rect) : platform::E_UNEXPECTED;
}

bool CCard::OnEraseBkgnd(platform::DC& dc) {
    const Rect client = GetClientRect();
    // The bitmaps are 71 x 96; a card of another size shows them stretched.
    if (forcedOpen || open) {
        if (!faceBitmap.IsNull())
            dc.StretchBitmap(faceBitmap, client);
    } else if (platform::FAILED(DrawImage(dc, client))) {
        if (!shirtBitmap.IsNull())
            dc.StretchBitmap(shirtBitmap, client);
    } else {
        PaintFrame(dc, client.Width(), client.Height());
    }
    return true;
}

void CCard::PaintFrame(platform::DC& dc, int w, int h) {
    const platform::Color black = platform::RGB(0, 0, 0);
    const platform::Color white = platform::RGB(255, 255, 255);
    dc.FrameRect({0, 0, w, h}, black);
    dc.FrameRect({1, 1, w - 1, h - 1}, white);
    for (Point corner : {Point{2, 2}, Point{w - 3, 2}, Point{2, kFrameCornerBottom},
                         Point{w - 3, kFrameCornerBottom}})
        dc.SetPixel(corner, white);
}

void CCard::OnLButtonDown(unsigned /*flags*/, Point /*p*/) {
    if (platform::Wnd* parent = GetParent())
        parent->SendMessage(platform::WM_CARD_CLICKED, reinterpret_cast<platform::WPARAM>(this), 0);
}
