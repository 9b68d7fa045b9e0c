// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Marlink/ui/ProgressBar.h"
#include "platform/core/Rect.h"
#include "platform/core/Wnd.h"
#include "tarvel/RunningCount.h"

#include <chrono>
#include <memory>
#include <mutex>
#include <string>

// The small window in the middle of the table that shows "Поиск игры!" or "Создание игры!"
// over a running progress bar while a game is looked for or created. A child of the view,
// created once with it and only shown and hidden afterwards.
//
// The bar runs on the window's loop, one step at each of the loop's turns kStepWait apart.
// ShowSearch and SetSearchText may be called from any thread (the search runs on a thread of
// its own): the bar is started and ended on the loop's thread, which a call from another
// thread posts to.
class CSearchPlayers : public platform::Wnd {
public:
    static constexpr int kWidth = 300;
    static constexpr int kHeight = 40;
    // The bar, in the window's client coordinates, and its range.
    static constexpr platform::Rect kBar{120, 15, 290, 25};
    static constexpr int kRange = 200;
    // One step of the bar; a cycle from empty to full takes kRange steps.
    static constexpr std::chrono::milliseconds kStepWait{8};

    // 1 while the bar runs: the game is then not idle, so no game message leaves during a
    // search. The stop of the bar. Both on the window's thread.
    int progressRunning = 0;
    bool stopProgress = false;

    // A hidden child of view, with its bar shown in it.
    bool Create(platform::Wnd* view);
    void SetSearchText(const std::string& text);
    std::string GetSearchText() const;
    // Shown, the window runs its bar unless it runs already or is stopped; hidden, it ends it.
    // Without a loop the bar does not run.
    void ShowSearch(bool show);
    void CenterAt(int x, int y);
    int GetProgressPos() const { return progressBar_.GetPos(); }

    platform::LRESULT WindowProc(platform::UINT msg, platform::WPARAM wParam,
                                 platform::LPARAM lParam) override;
    // The button face outlined, and the text from the left, vertically centred.
    void OnPaint(platform::DC& dc) override;

private:
    static constexpr platform::UINT WM_SHOW_PROGRESS = platform::WM_USER + 1; // wParam: show
    void ShowProgress(bool show);
    // The bar stops, and the view hears that it may be idle now.
    void EndProgress();
    // One step of the running bar, and the next one armed.
    void StepProgress();

    CProgressBar progressBar_{kRange};
    mutable std::mutex mutex_;
    std::string searchText_;
    // The running bar's count; empty when no bar runs. A bar still running goes with the
    // window.
    std::shared_ptr<CRunningCount> progress_;
    int nextPos_ = 0;
};
