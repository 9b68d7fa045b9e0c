#include "Velkor/shell/MainFrame.h"

#include "Velkor/shell/ShellArt.h"
#include "platform/qt/Display.h"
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

// The frame's rectangle before its placement is read.
constexpr platform::Rect kInitialRect{100, 100, 100 + CMainFrame::kMinClient.cx,
                                      100 + CMainFrame::kMinClient.cy};

QWidget* WidgetOf(const platform::Wnd* wnd) {
    platform::qt::Display* display = platform::qt::Display::Instance();
    return display ? display->WidgetOf(wnd) : nullptr;
}

std::unique_ptr<platform::RegistryKey> OpenKey() {
    return platform::RegistryKey::Open(CChildView::kRegistryKey);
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
        p.left = p.top = kInitialRect.left;
    return {static_cast<int>(p.left), static_cast<int>(p.top), static_cast<int>(p.width),
            static_cast<int>(p.height)};
}

void WriteEdge(platform::HKEY key, const char* name, int value) {
    Util_WriteIntRegKey(key, name, static_cast<std::uint32_t>(value));
}

} // namespace

// No step may outlive the view; the close timer goes with the window.
CMainFrame::~CMainFrame() {
    view.Shutdown();
}

bool CMainFrame::Create() {
    if (!platform::qt::Display::Instance() || !CreateWnd(nullptr, kInitialRect, false))
        return false;
    SetWindowText(CChildView::kTitle);
    QWidget* frameWidget = WidgetOf(this);
    if (!view.Create(this, {0, 0, kInitialRect.Width(), kInitialRect.Height()}))
        return false;
    if (!toolBar.Create(frameWidget, [this](unsigned id) { OnCommand(id); }))
        return false;
    frameWidget->setWindowIcon(velkor::ProgramIcon());
    // The keys reach the game: the frame hands its focus to the view.
    if (QWidget* viewWidget = WidgetOf(&view)) {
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

void CMainFrame::ApplySizeLimits() {
    QWidget* widget = WidgetOf(this);
    widget->setMinimumSize(kMinClient.cx, kMinClient.cy + kMenuButtonHeight + toolBar.Height());
    widget->setMaximumSize(kMaxTrack.cx, kMaxTrack.cy);
}

void CMainFrame::RestorePlacement() {
    const auto key = OpenKey(); // without one, the defaults
    const std::int64_t left = ReadEdge(key.get(), "Left", 100);
    const std::int64_t top = ReadEdge(key.get(), "Top", 100);
    const std::int64_t right = ReadEdge(key.get(), "Width", 0);
    const std::int64_t bottom = ReadEdge(key.get(), "Height", 0);
    const QWidget* widget = WidgetOf(this);
    const std::int64_t width =
        std::clamp<std::int64_t>(right - left, widget->minimumWidth(), kMaxTrack.cx);
    const std::int64_t height =
        std::clamp<std::int64_t>(bottom - top, widget->minimumHeight(), kMaxTrack.cy);
    const QRect placed = OnAScreen({left, top, width, height});
    MoveWindow({placed.left(), placed.top(), placed.left() + placed.width(),
                placed.top() + placed.height()});
}

void CMainFrame::SavePlacement() {
    const auto key = OpenKey();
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

bool CMainFrame::OnCommand(unsigned id) {
    return view.OnCommand(id);
}

void CMainFrame::OnClose() {
    if (destroyed)
        return;
    if (!closing) {
        view.StopProcesses();
        closeTicks = 0;
        SetTimer(kCloseTimer, timing::TimerMs(timing::kCloseTick));
        ShowWindow(false);
        return;
    }
    SavePlacement();
    DestroyFrame();
}

// The placement is read from what Qt keeps of the window, without asking the display.
void CMainFrame::OnDisplayLost() {
    if (destroyed)
        return;
    SavePlacement();
    view.SaveSettings();
}

void CMainFrame::OnTimer(std::uintptr_t id) {
    if (id != kCloseTimer || destroyed)
        return;
    if (view.IsIdle()) {
        KillTimer(kCloseTimer);
        closing = true;
        OnClose();
        return;
    }
    if (++closeTicks >= kMaxCloseTicks)
        DestroyFrame();
}

void CMainFrame::DestroyFrame() {
    KillTimer(kCloseTimer);
    destroyed = true;
    ShowWindow(false);
    view.OnDestroy();
    if (onDestroyed)
        onDestroyed();
}

void CMainFrame::OnSize(int cx, int cy) {
    toolBar.SetGeometry(cx);
    view.MoveWindow({0, toolBar.Height(), cx, cy});
}

platform::LRESULT CMainFrame::WindowProc(platform::UINT msg, platform::WPARAM wParam,
                                         platform::LPARAM lParam) {
    if (msg == platform::WM_IDLEUPDATECMDUI) {
        UpdateCommands();
        return 0;
    }
    return Wnd::WindowProc(msg, wParam, lParam);
}

void CMainFrame::UpdateCommands() {
    toolBar.UpdateCommands([this](unsigned id) { return view.IsCommandEnabled(id); });
}
