// SPDX-License-Identifier: GPL-3.0-or-later
#include "Marlink/ui/SearchPlayers.h"

namespace {

constexpr platform::Color kButtonFace = platform::RGB(240, 240, 240);
// 10 points at 96 pixels per inch.
const platform::Font kTextFont{"Microsoft Sans Serif", -13, 400};
constexpr int kTextLeft = 10;

} // namespace

CSearchPlayers::~CSearchPlayers() {
    ShowSearch(false);
    threads_.JoinAll();
}

bool CSearchPlayers::Create(platform::Wnd* view) {
    return CreateWnd(view, {0, 0, kWidth, kHeight}, false) && progressBar_.CreateWnd(this, kBar);
}

void CSearchPlayers::SetSearchText(const std::string& text) {
    {
        const std::lock_guard lock(mutex_);
        searchText_ = text;
    }
    Invalidate();
}

std::string CSearchPlayers::GetSearchText() const {
    const std::lock_guard lock(mutex_);
    return searchText_;
}

void CSearchPlayers::ShowSearch(bool show) {
    ShowWindow(show);
    {
        const std::lock_guard lock(mutex_);
        progressStopped = !show;
    }
    wake_.notify_all();
    if (show)
        threads_.Start([this] { RunProgress(); });
}

void CSearchPlayers::CenterAt(int x, int y) {
    SetPos({x - kWidth / 2, y - kHeight / 2});
}

void CSearchPlayers::RunProgress() {
    ++progressThreads;
    while (!stopProgress && !progressStopped) {
        progressBar_.SetPos(0);
        for (int i = 0; i < kRange && !progressStopped; ++i) {
            if (stopProgress)
                break;
            progressBar_.SetPos(i);
            if (!WaitStep())
                break;
        }
    }
    --progressThreads;
    PostToParent(platform::WM_ANIMATION_ENDED);
}

bool CSearchPlayers::WaitStep() {
    std::unique_lock lock(mutex_);
    return !wake_.wait_for(lock, kStepWait, [this] { return progressStopped || stopProgress; });
}

void CSearchPlayers::OnPaint(platform::DC& dc) {
    const platform::Rect client = GetClientRect();
    dc.Rectangle(client, platform::Pen{}, platform::Brush::Solid(kButtonFace));
    dc.SetFont(kTextFont);
    dc.SetBkTransparent(true);
    dc.SetTextColor(platform::RGB(0, 0, 0));
    platform::Rect text{kTextLeft, 0, client.right, client.bottom};
    dc.DrawText(GetSearchText(), text, platform::DT_SINGLELINE | platform::DT_VCENTER);
}
