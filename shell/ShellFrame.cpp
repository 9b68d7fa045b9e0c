// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/ShellFrame.h"

#include "platform/qt/Display.h"
#include "shell/ShellArt.h"
#include "tarvel/Timing.h"
#include "tarvel/dialogs/Registry.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

namespace {

// Where a window that has no screen to show on goes, as on a first start.
constexpr int kFallbackEdge = 100;

QWidget* WidgetOf(const platform::Wnd* wnd) {
    platform::qt::Display* display = platform::qt::Display::Instance();
    return display ? display->WidgetOf(wnd) : nullptr;
}

// Positions may lie left of or above the main screen: they are kept as signed numbers.
int ReadEdge(platform::HKEY key, const char* name, int defaultValue) {
    std::uint32_t value = 0;
    Util_ReadIntRegKey(key, name, &value, static_cast<std::uint32_t>(defaultValue));
    return static_cast<int>(value);
}

// A rectangle of the stored placement, in a type that holds any sum of its edges.
struct Placement {
    std::int64_t left, top, width, height;
};

// How far a span [at, at + length) lies from [start, start + size), 0 when they overlap.
std::int64_t Gap(std::int64_t at, std::int64_t length, int start, int size) {
    return std::max<std::int64_t>({0, start - (at + length), at - (std::int64_t{start} + size)});
}

// The span moved, as little as it takes, to lie inside the other (at its start if larger).
std::int64_t Inside(std::int64_t at, std::int64_t length, int start, int size) {
    return std::clamp<std::int64_t>(at, start,
                                    std::max<std::int64_t>(start, start + size - length));
}

double Distance(const Placement& p, const QRect& screen) {
    return std::hypot(static_cast<double>(Gap(p.left, p.width, screen.x(), screen.width())),
                      static_cast<double>(Gap(p.top, p.height, screen.y(), screen.height())));
}

// A window that would show on no screen (one that has gone, or edges no screen reaches) is
// moved onto the nearest one.
QRect OnAScreen(Placement p) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    const auto distance = [&p](const QScreen* s) { return Distance(p, s->availableGeometry()); };
    const auto nearest = std::ranges::min_element(screens, {}, distance);
    if (nearest != screens.end() && distance(*nearest) > 0) {
        const QRect screen = (*nearest)->availableGeometry();
        p.left = Inside(p.left, p.width, screen.x(), screen.width());
        p.top = Inside(p.top, p.height, screen.y(), screen.height());
    }
    if (nearest == screens.end()) // nowhere to show: where a first start puts it
        p.left = p.top = kFallbackEdge;
    return {static_cast<int>(p.left), static_cast<int>(p.top), static_cast<int>(p.width),
            static_cast<int>(p.height)};
}

void WriteEdge(platform::HKEY key, const char* name, int value) {
    Util_WriteIntRegKey(key, name, static_cast<std::uint32_t>(value));
}

} // namespace

bool CShellFrame::Create() {
    const platform::Point at = setup_.defaultPlacement.TopLeft();
    const platform::Rect initial = platform::Rect::FromPosSize(at, setup_.initialSize);
    if (!platform::qt::Display::Instance() || !CreateWnd(nullptr, initial, false))
        return false;
    SetWindowText(setup_.title);
    QWidget* frameWidget = WidgetOf(this);
    if (!CreateView({0, 0, initial.Width(), initial.Height()}))
        return false;
    if (!toolBar.Create(frameWidget, setup_.buttons, setup_.toolbarStrip, setup_.cellWidth,
                        [this](unsigned id) { OnCommand(id); }))
        return false;
    frameWidget->setWindowIcon(shell::ProgramIcon(setup_.icon));
    // The keys reach the game: the frame hands its focus to the view.
    if (QWidget* viewWidget = WidgetOf(&View())) {
        viewWidget->setFocusPolicy(Qt::StrongFocus);
        frameWidget->setFocusProxy(viewWidget);
    }
    ApplySizeLimits();
    RestorePlacement();
    UpdateCommands();
    const platform::Size size = GetSize();
    OnSize(size.cx, size.cy);
    return true;
}

void CShellFrame::ApplySizeLimits() {
    QWidget* widget = WidgetOf(this);
    const platform::Size least = MinimumSize();
    widget->setMinimumSize(least.cx, least.cy);
    if (setup_.maxTrack.cx > 0)
        widget->setMaximumSize(setup_.maxTrack.cx, setup_.maxTrack.cy);
}

void CShellFrame::RestorePlacement() {
    const auto key = platform::RegistryKey::Open(setup_.registryKey); // without one, defaults
    const platform::Rect& d = setup_.defaultPlacement;
    const std::int64_t left = ReadEdge(key.get(), "Left", d.left);
    const std::int64_t top = ReadEdge(key.get(), "Top", d.top);
    const std::int64_t right = ReadEdge(key.get(), "Width", d.right);
    const std::int64_t bottom = ReadEdge(key.get(), "Height", d.bottom);
    const QWidget* widget = WidgetOf(this);
    const std::int64_t width =
        std::clamp<std::int64_t>(right - left, widget->minimumWidth(), widget->maximumWidth());
    const std::int64_t height =
        std::clamp<std::int64_t>(bottom - top, widget->minimumHeight(), widget->maximumHeight());
    const QRect placed = OnAScreen({left, top, width, height});
    MoveWindow({placed.left(), placed.top(), placed.left() + placed.width(),
                placed.top() + placed.height()});
}

void CShellFrame::SavePlacement() {
    const auto key = platform::RegistryKey::Open(setup_.registryKey);
    const QWidget* widget = WidgetOf(this);
    if (!key || !widget)
        return;
    QRect normal = widget->normalGeometry();
    if (!normal.isValid())
        normal = widget->geometry();
    WriteEdge(key.get(), "Left", normal.left());
    WriteEdge(key.get(), "Top", normal.top());
    WriteEdge(key.get(), "Width", normal.left() + normal.width());
    WriteEdge(key.get(), "Height", normal.top() + normal.height());
    const int showMode = widget->isMaximized()   ? SW_SHOWMAXIMIZED
                         : widget->isMinimized() ? SW_SHOWMINIMIZED
                                                 : SW_SHOWNORMAL;
    WriteEdge(key.get(), "ShowMode", showMode);
}

void CShellFrame::OnClose() {
    if (destroyed)
        return;
    if (!closing) {
        BeginClose();
        closeTicks = 0;
        SetTimer(setup_.closeTimer, timing::TimerMs(timing::kCloseTick));
        ShowWindow(false);
        return;
    }
    SavePlacement();
    DestroyFrame();
}

// The placement is read from what Qt keeps of the window, without asking the display.
void CShellFrame::OnDisplayLost() {
    if (destroyed)
        return;
    SavePlacement();
    SaveViewSettings();
}

void CShellFrame::OnTimer(std::uintptr_t id) {
    if (id != setup_.closeTimer || destroyed)
        return;
    if (ReadyToClose()) {
        KillTimer(setup_.closeTimer);
        closing = true;
        OnClose();
        return;
    }
    if (++closeTicks >= setup_.maxCloseTicks)
        DestroyFrame();
}

void CShellFrame::DestroyFrame() {
    KillTimer(setup_.closeTimer);
    destroyed = true;
    ShowWindow(false);
    EndView();
    if (onDestroyed)
        onDestroyed();
}

void CShellFrame::OnSize(int cx, int cy) {
    toolBar.SetGeometry(cx);
    View().MoveWindow({0, toolBar.Height(), cx, cy});
}

platform::LRESULT CShellFrame::WindowProc(platform::UINT msg, platform::WPARAM wParam,
                                          platform::LPARAM lParam) {
    if (msg == platform::WM_IDLEUPDATECMDUI) {
        // The view's shutdown may still hand over a request posted before the frame went,
        // when the game that answers it is gone.
        if (!destroyed)
            UpdateCommands();
        return 0;
    }
    return Wnd::WindowProc(msg, wParam, lParam);
}

void CShellFrame::UpdateCommands() {
    toolBar.UpdateCommands([this](unsigned id) { return IsCommandEnabled(id); });
}
