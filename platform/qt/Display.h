// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/core/MessageLoop.h"
#include "platform/core/Wnd.h"

#include <QObject>
#include <QTimer>
#include <atomic>
#include <mutex>
#include <unordered_map>

class QWidget;

namespace platform::qt {

class WndWidget;

// Puts the window model on screen: every window gets a widget on the GUI thread that follows
// its geometry, stacking, visibility and shape, and the GUI thread runs the message loop
// inside Qt's event loop. Changes made on the GUI thread reach the widget at once; changes
// made on a worker reach it through the message loop, in order. Windows are created and
// destroyed on the GUI thread. One display per application, made after the QApplication.
class Display : public QObject, public WndObserver {
public:
    explicit Display(MessageLoop& loop);
    ~Display() override;

    static Display* Instance();
    MessageLoop& Loop() const { return loop_; }
    // The widget of a window, or null; on the GUI thread only.
    QWidget* WidgetOf(const Wnd* wnd) const;

    void OnWndChanged(Wnd& wnd, WndChange what) override;

private:
    enum Pending : unsigned {
        kGeometry = 1,
        kStacking = 2,
        kVisibility = 4,
        kShape = 8,
        kPaint = 16,
        kText = 32,
    };
    static unsigned BitOf(WndChange what);

    void Create(Wnd& wnd);
    void Destroy(const Wnd& wnd);
    void Apply(Wnd& wnd, unsigned what);
    void ApplyQueued(const Wnd* wnd);
    void Restack(const Wnd& parent);
    void Pump();
    void ArmTimer();

    MessageLoop& loop_;
    QTimer timer_;
    std::atomic<bool> pumpScheduled_{false};
    std::unordered_map<const Wnd*, WndWidget*> widgets_; // GUI thread only
    std::mutex pendingMutex_;
    std::unordered_map<const Wnd*, unsigned> pending_;
};

} // namespace platform::qt
