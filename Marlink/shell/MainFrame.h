// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Marlink/game/ChildView.h"
#include "shell/ShellFrame.h"

// The main window of Marlink: the toolbar of seven buttons along the top and the game view
// below it. While the view waits in the ready handshake the toolbar's commands are not passed
// to it. Closing it hides it at once, cuts every peer's animations short when this peer plays
// the party, and waits on a timer until the view is idle and the deal has been applied; a view
// that is not within 150 ticks is left behind without its placement being saved. The session
// is left when the view goes. On the display's thread only.
class CMainFrame : public CViewFrame<CChildView> {
public:
    static constexpr std::uintptr_t kCloseTimer = 104;
    static constexpr int kMaxCloseTicks = 150;
    // The smallest client area, the toolbar's included.
    static constexpr platform::Size kMinClient{680, 520};
    static const CFrameToolBar::Button kButtons[7];

    CMainFrame();

    bool OnCommand(unsigned id) override;

protected:
    platform::Size MinimumSize() const override { return kMinClient; }
    void BeginClose() override;
    bool ReadyToClose() const override { return view.IsIdle() && view.dealDone; }
    bool IsCommandEnabled(unsigned id) const override;
};
