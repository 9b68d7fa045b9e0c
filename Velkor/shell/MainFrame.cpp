#include "Velkor/shell/MainFrame.h"

#include "Velkor/shell/ShellArt.h"
#include "platform/qt/Display.h"
#include "tarvel/Timing.h"
#include "tarvel/dialogs/Registry.h"

#include <QWidget>
#include <algorithm>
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
    const auto key = OpenKey();
    if (!key)
        return;
    const int left = ReadEdge(key.get(), "Left", 100);
    const int top = ReadEdge(key.get(), "Top", 100);
    const int right = ReadEdge(key.get(), "Width", 0);
    const int bottom = ReadEdge(key.get(), "Height", 0);
    const QWidget* widget = WidgetOf(this);
    const int width = std::clamp(right - left, widget->minimumWidth(), kMaxTrack.cx);
    const int height = std::clamp(bottom - top, widget->minimumHeight(), kMaxTrack.cy);
    MoveWindow({left, top, left + width, top + height});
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
