// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Velkor/game/ChildView.h"
#include "shell/ShellFrame.h"

// The main window of Velkor: the toolbar along the top and the game view below it. Closing
// it hides it at once and waits, on a timer, for the game's animations to stop; a game that
// does not stop within 100 ticks is left behind without its window placement being saved.
// On the display's thread only.
class CMainFrame : public CViewFrame<CChildView> {
public:
    static constexpr std::uintptr_t kCloseTimer = 106;
    static constexpr int kMaxCloseTicks = 100;
    // The smallest client area of the frame below its toolbar, and the largest window.
    static constexpr platform::Size kMinClient{636, 487};
    static constexpr platform::Size kMaxTrack{1600, 1280};
    // The height the desktop gives a menu bar's buttons.
    static constexpr int kMenuButtonHeight = 19;
    static const CFrameToolBar::Button kButtons[6];

    CMainFrame();

    // Runs a command: the view first, then the frame.
    bool OnCommand(unsigned id) override;

protected:
    platform::Size MinimumSize() const override;
    void BeginClose() override;
    bool ReadyToClose() const override { return view.IsIdle(); }
    bool IsCommandEnabled(unsigned id) const override { return view.IsCommandEnabled(id); }
};
