// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/core/Rect.h"
#include "platform/core/Size.h"
#include "platform/core/Wnd.h"
#include "shell/FrameToolBar.h"

#include <cstdint>
#include <functional>
#include <span>

// What the main windows of both programs share: the toolbar along the top and the game view
// below it, the window placement kept in the program's registry key, the size limits, the
// toolbar's state asked of the view, and the close in two phases: the window hides at once
// and waits on a timer until the game is ready to go; a game that is not ready within the
// ticks allowed is left behind without its placement being saved. On the display's thread.
class CShellFrame : public platform::Wnd {
public:
    struct Setup {
        const char* title;
        const char* registryKey;
        // The normal rectangle without a stored one: left, top, right, bottom.
        platform::Rect defaultPlacement;
        // The window's size before its placement is read.
        platform::Size initialSize;
        std::uintptr_t closeTimer;
        int maxCloseTicks;
        std::span<const CFrameToolBar::Button> buttons;
        // The toolbar's strip of button pictures, a cell of cellWidth for each button.
        unsigned toolbarStrip;
        int cellWidth;
        unsigned icon;
        // The largest window; none when 0 x 0.
        platform::Size maxTrack;
    };
    // The frame's show state at close: normal, minimised, maximised.
    static constexpr int SW_SHOWNORMAL = 1;
    static constexpr int SW_SHOWMINIMIZED = 2;
    static constexpr int SW_SHOWMAXIMIZED = 3;

    explicit CShellFrame(const Setup& setup) : setup_(setup) {}

    // The frame with its view and toolbar, at the stored placement, hidden; false when any
    // part cannot be made. Needs the display.
    bool Create();
    // Runs a command of the toolbar.
    virtual bool OnCommand(unsigned id) = 0;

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
    bool closing = false;

protected:
    // The frame object goes away: nothing of it is asked of the derived frame any more.
    void MarkDestroyed() { destroyed = true; }
    virtual platform::Wnd& View() = 0;
    virtual bool CreateView(const platform::Rect& rect) = 0;
    // The smallest window, once the toolbar exists.
    virtual platform::Size MinimumSize() const = 0;
    // The close begins: the game is asked to stop.
    virtual void BeginClose() = 0;
    // The game may go now.
    virtual bool ReadyToClose() const = 0;
    // The frame goes: the view saves what it keeps.
    virtual void EndView() = 0;
    // The view saves its settings and nothing else.
    virtual void SaveViewSettings() = 0;
    virtual bool IsCommandEnabled(unsigned id) const = 0;

private:
    void RestorePlacement();
    void SavePlacement();
    void ApplySizeLimits();
    void UpdateCommands();
    void DestroyFrame();

    const Setup setup_;
    bool destroyed = false;
    int closeTicks = 0;
};

// A shell frame whose game view is a member of ViewClass, made as the frame's child and
// saved when the frame goes. No step may outlive the view: the frame stops them first.
template <class ViewClass> class CViewFrame : public CShellFrame {
public:
    using CShellFrame::CShellFrame;
    ~CViewFrame() override {
        MarkDestroyed();
        view.Shutdown();
    }

    ViewClass view;

protected:
    platform::Wnd& View() override { return view; }
    bool CreateView(const platform::Rect& rect) override { return view.Create(this, rect); }
    void EndView() override { view.OnDestroy(); }
    void SaveViewSettings() override { view.SaveSettings(); }
};
