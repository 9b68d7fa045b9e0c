// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Marlink/ui/ProgressBar.h"
#include "platform/core/Rect.h"
#include "platform/core/Wnd.h"
#include "tarvel/players/AnimationThreads.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>

// The small window in the middle of the table that shows "Поиск игры!" or "Создание игры!"
// over a running progress bar while a game is looked for or created. A child of the view,
// created once with it and only shown and hidden afterwards. Any thread.
class CSearchPlayers : public platform::Wnd {
public:
    static constexpr int kWidth = 300;
    static constexpr int kHeight = 40;
    // The bar, in the window's client coordinates, and its range.
    static constexpr platform::Rect kBar{120, 15, 290, 25};
    static constexpr int kRange = 200;
    // One step of the bar; a cycle from empty to full takes kRange steps.
    static constexpr std::chrono::milliseconds kStepWait{8};

    // This window's progress threads that run, and the stop of them all: while one runs the
    // game is not idle, so no game message leaves during a search.
    std::atomic<int> progressThreads{0};
    std::atomic<bool> stopProgress{false};

    CSearchPlayers() = default;
    // Stops and joins the progress threads.
    ~CSearchPlayers() override;

    // A hidden child of view, with its bar shown in it.
    bool Create(platform::Wnd* view);
    void SetSearchText(const std::string& text);
    std::string GetSearchText() const;
    // Shown, the window starts a progress thread of its own; hidden, it stops it.
    void ShowSearch(bool show);
    void CenterAt(int x, int y);
    int GetProgressPos() const { return progressBar_.GetPos(); }

    // The button face outlined, and the text from the left, vertically centred.
    void OnPaint(platform::DC& dc) override;

    std::atomic<bool> progressStopped{false};

private:
    void RunProgress();
    // Waits one step; false when the progress must end meanwhile.
    bool WaitStep();

    CProgressBar progressBar_{kRange};
    mutable std::mutex mutex_;
    std::string searchText_;
    std::condition_variable wake_;
    CAnimationThreads threads_;
};
