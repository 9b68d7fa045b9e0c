// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/core/DC.h"
#include "platform/core/Messages.h"
#include "platform/core/Rect.h"
#include "platform/core/Region.h"

#include <atomic>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class MessageLoop;
class Wnd;

enum class WndChange { Created, Geometry, Stacking, Visibility, Shape, Paint, Text, Destroyed };

// The presenter that mirrors the model on screen; told of every change after it is made,
// on the thread that made it.
class WndObserver {
public:
    virtual ~WndObserver() = default;
    virtual void OnWndChanged(Wnd& wnd, WndChange what) = 0;
};

// The window model. A window keeps its own state (parent, children in stacking order,
// rectangle in the parent's client coordinates, visibility, shape); every call is safe from
// any thread. Messages and timers go through the message loop of the thread that created the
// top-level ancestor, so handlers always run on that thread. A window is created, moved and
// destroyed by its owner; only the owner's thread may destroy it.
class Wnd {
public:
    Wnd() = default;
    virtual ~Wnd();
    Wnd(const Wnd&) = delete;
    Wnd& operator=(const Wnd&) = delete;

    // Makes this a window: a child of parent (or top-level when null), at rect.
    bool CreateWnd(Wnd* parent, const Rect& rect, bool visible = true);
    void DestroyWindow();
    bool IsWindow() const;

    Wnd* GetParent() const;
    // The children from the top of the stacking order to the bottom.
    std::vector<Wnd*> GetChildren() const;
    // 0 is the top of the parent's stacking order; -1 without a parent.
    int GetStackIndex() const;

    Rect GetWindowRect() const;
    Point GetPos() const;
    Size GetSize() const;
    Rect GetClientRect() const;
    void MoveWindow(const Rect& r);
    void SetPos(Point p);
    void SetSize(Size s);

    void BringToTop();
    void SendToBottom();
    // Puts the window directly below sibling in the stacking order.
    void PlaceBelow(const Wnd& sibling);

    void ShowWindow(bool show);
    bool IsWindowVisible() const;

    // The title a top-level window shows in its frame.
    void SetWindowText(const std::string& text);
    std::string GetWindowText() const;

    // No shape (nullopt) shows the whole window rectangle.
    void SetWindowRgn(std::optional<Region> shape);
    std::optional<Region> GetWindowRgn() const;

    // Asks for a repaint; the model only counts the requests.
    void Invalidate();
    unsigned GetInvalidateCount() const { return invalidates_.load(); }
    // Asks for a repaint of part of the client area, background included. The model keeps no
    // areas: the whole window is repainted.
    virtual void InvalidateRect(const Rect& /*area*/) { Invalidate(); }

    // Runs the handler before it returns; from another thread than the loop's, it waits for
    // the loop's thread to run it. Without a loop the handler runs on the calling thread.
    LRESULT SendMessage(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
    bool PostMessage(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
    // Posts to the parent window; false without one.
    bool PostToParent(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
    // Periodic until killed, like the platform's window timers; (re)arming an id replaces it.
    bool SetTimer(std::uintptr_t id, unsigned elapseMs);
    bool KillTimer(std::uintptr_t id);
    MessageLoop* GetLoop() const { return loop_.load(); }

    // Called on the loop's thread. The default sends WM_TIMER to OnTimer.
    virtual LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam);
    virtual void OnTimer(std::uintptr_t /*id*/) {}

    // Painting and input, called by the display layer on the loop's thread. Points are in
    // client coordinates, except the context menu's, which is on the screen.
    // True when it painted the whole window, so that nothing else is drawn under OnPaint.
    virtual bool OnEraseBkgnd(DC& /*dc*/) { return false; }
    virtual void OnPaint(DC& /*dc*/) {}
    virtual void OnLButtonDown(unsigned /*flags*/, Point /*p*/) {}
    virtual void OnLButtonUp(unsigned /*flags*/, Point /*p*/) {}
    virtual void OnMouseMove(unsigned /*flags*/, Point /*p*/) {}
    // The default passes it on to the parent, so that a child without a menu of its own (a
    // card) shows its parent's.
    virtual void OnContextMenu(Point screen);
    virtual void OnKeyDown(unsigned /*virtualKey*/) {}
    virtual void OnSize(int /*cx*/, int /*cy*/) {}
    // The user asks to close a top-level window; the default hides it.
    virtual void OnClose();

    // One observer for all windows (the display layer); null without a display.
    static void SetObserver(WndObserver* observer);

private:
    void Notify(WndChange what);
    void DetachLocked();
    void RestackLocked(int where);

    std::atomic<MessageLoop*> loop_{nullptr};
    std::atomic<unsigned> invalidates_{0};
    // Guarded by the model's lock.
    bool created_ = false;
    Wnd* parent_ = nullptr;
    std::vector<Wnd*> children_; // top first
    Rect rect_;
    bool visible_ = false;
    std::optional<Region> shape_;
    std::string text_;
};

} // namespace platform
