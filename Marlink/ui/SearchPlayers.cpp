// SPDX-License-Identifier: GPL-3.0-or-later
#include "Marlink/ui/SearchPlayers.h"

#include "platform/core/MessageLoop.h"

namespace {

constexpr platform::Color kButtonFace = platform::RGB(240, 240, 240);
// 10 points at 96 pixels per inch.
const platform::Font kTextFont{"Microsoft Sans Serif", -13, 400};
constexpr int kTextLeft = 10;

} // namespace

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
    if (platform::MessageLoop* loop = GetLoop(); loop && loop->IsLoopThread())
        ShowProgress(show);
    else
        PostMessage(WM_SHOW_PROGRESS, show ? 1 : 0);
}

void CSearchPlayers::ShowProgress(bool show) {
    if (!show) {
        EndProgress();
        return;
    }
    if (progress_ || stopProgress || !GetLoop())
        return;
    progress_ = std::make_shared<CRunningCount>(progressRunning);
    nextPos_ = 0;
    StepProgress();
}

void CSearchPlayers::EndProgress() {
    if (!progress_)
        return;
    progress_.reset();
    PostToParent(platform::WM_ANIMATION_ENDED);
}

// The next step's task holds the bar's count weakly: once the bar has ended, the window too
// may be gone, and the task leaves it alone.
void CSearchPlayers::StepProgress() {
    if (stopProgress) {
        EndProgress();
        return;
    }
    progressBar_.SetPos(nextPos_);
    nextPos_ = (nextPos_ + 1) % kRange;
    GetLoop()->PostTaskAfter(kStepWait, [this, running = std::weak_ptr(progress_)] {
        if (!running.expired())
            StepProgress();
    });
}

platform::LRESULT CSearchPlayers::WindowProc(platform::UINT msg, platform::WPARAM wParam,
                                             platform::LPARAM lParam) {
    if (msg == WM_SHOW_PROGRESS) {
        ShowProgress(wParam != 0);
        return 0;
    }
    return Wnd::WindowProc(msg, wParam, lParam);
}

void CSearchPlayers::CenterAt(int x, int y) {
    SetPos({x - kWidth / 2, y - kHeight / 2});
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
