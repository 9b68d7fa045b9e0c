#pragma once

#include "Velkor/game/ChildView.h"
#include "Velkor/shell/FrameToolBar.h"
#include "platform/core/Wnd.h"

#include <functional>

// The main window of Velkor: the toolbar along the top and the game view below it. Closing
// it hides it at once and waits, on a timer, for the game's animations to stop; a game that
// does not stop within 100 ticks is left behind without its window placement being saved.
// On the display's thread only.
class CMainFrame : public platform::Wnd {
public:
    static constexpr std::uintptr_t kCloseTimer = 106;
    static constexpr int kMaxCloseTicks = 100;
    // The smallest client area of the frame below its toolbar, and the largest window.
    static constexpr platform::Size kMinClient{636, 487};
    static constexpr platform::Size kMaxTrack{1600, 1280};
    // The height the desktop gives a menu bar's buttons.
    static constexpr int kMenuButtonHeight = 19;
    // The frame's show state at close: normal, minimised, maximised.
    static constexpr int SW_SHOWNORMAL = 1;
    static constexpr int SW_SHOWMINIMIZED = 2;
    static constexpr int SW_SHOWMAXIMIZED = 3;

    CMainFrame() = default;
    ~CMainFrame() override;

    // The frame with its view and toolbar, at the stored placement, hidden; false when any
    // part cannot be made. Needs the display.
    bool Create();
    // Runs a command: the view first, then the frame.
    bool OnCommand(unsigned id);

    void OnClose() override;
    // The process ends without the close, the display gone: the settings and the placement
    // last known are saved as the close saves them, and no window is touched. Nothing once
    // the frame is destroyed, whose close has saved already.
    void OnDisplayLost();
    void OnTimer(std::uintptr_t id) override;
    void OnSize(int cx, int cy) override;
    platform::LRESULT WindowProc(platform::UINT msg, platform::WPARAM wParam,
                                 platform::LPARAM lParam) override;

    // The frame is done: the application ends when it is told.
    std::function<void()> onDestroyed;
    bool IsDestroyed() const { return destroyed; }
    // Ticks of the close timer since the close began.
    int CloseTicks() const { return closeTicks; }

    CFrameToolBar toolBar;
    CChildView view;
    bool closing = false;

private:
    void RestorePlacement();
    void SavePlacement();
    void ApplySizeLimits();
    void UpdateCommands();
    void DestroyFrame();

    bool destroyed = false;
    int closeTicks = 0;
};
