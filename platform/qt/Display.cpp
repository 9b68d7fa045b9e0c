// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/Display.h"

#include "platform/qt/WndWidget.h"

#include <QRegion>
#include <algorithm>
#include <chrono>

namespace platform::qt {
namespace {
Display* gDisplay = nullptr;

QRegion ToQRegion(const Region& region) {
    QRegion q;
    for (const Rect& r : region.Rects())
        q += QRect(r.left, r.top, r.Width(), r.Height());
    return q;
}
} // namespace

Display::Display(MessageLoop& loop) : loop_(loop) {
    gDisplay = this;
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] { Pump(); });
    loop_.SetWakeHandler([this] {
        if (!pumpScheduled_.exchange(true))
            QMetaObject::invokeMethod(
                this, [this] { Pump(); }, Qt::QueuedConnection);
    });
    Wnd::SetObserver(this);
}

Display::~Display() {
    Wnd::SetObserver(nullptr);
    loop_.SetWakeHandler(nullptr);
    // Top-level widgets have no Qt parent; child widgets go with them.
    for (auto& [wnd, widget] : widgets_)
        if (!widget->parentWidget())
            delete widget;
    gDisplay = nullptr;
}

Display* Display::Instance() {
    return gDisplay;
}

QWidget* Display::WidgetOf(const Wnd* wnd) const {
    auto it = widgets_.find(wnd);
    return it == widgets_.end() ? nullptr : it->second;
}

unsigned Display::BitOf(WndChange what) {
    switch (what) {
    case WndChange::Geometry:
        return kGeometry;
    case WndChange::Stacking:
        return kStacking;
    case WndChange::Visibility:
        return kVisibility;
    case WndChange::Shape:
        return kShape;
    case WndChange::Text:
        return kText;
    default:
        return kPaint;
    }
}

void Display::OnWndChanged(Wnd& wnd, WndChange what) {
    if (what == WndChange::Created || what == WndChange::Destroyed) {
        // Windows are made and destroyed on the GUI thread only.
        if (!loop_.IsLoopThread())
            return;
        what == WndChange::Created ? Create(wnd) : Destroy(wnd);
        return;
    }
    if (loop_.IsLoopThread()) {
        Apply(wnd, BitOf(what));
        return;
    }
    bool post = false;
    {
        std::lock_guard lock(pendingMutex_);
        unsigned& bits = pending_[&wnd];
        post = bits == 0;
        bits |= BitOf(what);
    }
    // One task per window at a time: it reads the model as it is when it runs, so later
    // changes never show before earlier ones.
    if (post)
        loop_.PostTask([this, w = &wnd] { ApplyQueued(w); });
}

void Display::Create(Wnd& wnd) {
    QWidget* parent = WidgetOf(wnd.GetParent());
    auto* widget = new WndWidget(wnd, parent);
    widgets_[&wnd] = widget;
    Apply(wnd, kGeometry | kShape | kStacking | kVisibility | kText);
}

void Display::Destroy(const Wnd& wnd) {
    auto it = widgets_.find(&wnd);
    if (it == widgets_.end())
        return;
    WndWidget* widget = it->second;
    widgets_.erase(it);
    {
        std::lock_guard lock(pendingMutex_);
        pending_.erase(&wnd);
    }
    // Children of the window keep their model but lose their widgets with it.
    for (auto c = widgets_.begin(); c != widgets_.end();) {
        bool inside = widget->isAncestorOf(c->second);
        c = inside ? widgets_.erase(c) : std::next(c);
    }
    delete widget;
}

void Display::ApplyQueued(const Wnd* wnd) {
    unsigned bits = 0;
    {
        std::lock_guard lock(pendingMutex_);
        auto it = pending_.find(wnd);
        if (it == pending_.end())
            return;
        bits = it->second;
        pending_.erase(it);
    }
    // A window that is gone has no widget any more, and is not touched.
    auto it = widgets_.find(wnd);
    if (it != widgets_.end())
        Apply(it->second->wnd, bits);
}

void Display::Apply(Wnd& wnd, unsigned what) {
    QWidget* widget = WidgetOf(&wnd);
    if (!widget)
        return;
    if (what & kGeometry) {
        Rect r = wnd.GetWindowRect();
        widget->setGeometry(r.left, r.top, r.Width(), r.Height());
    }
    std::optional<Region> shape = wnd.GetWindowRgn();
    // Qt takes an empty mask for no mask at all: a window shaped to nothing is hidden instead.
    bool shapedAway = shape && shape->IsEmpty();
    if (what & kShape) {
        if (shape && !shapedAway)
            widget->setMask(ToQRegion(*shape));
        else
            widget->clearMask();
    }
    if ((what & kStacking) && wnd.GetParent())
        Restack(*wnd.GetParent());
    if (what & (kVisibility | kShape))
        widget->setVisible(wnd.IsWindowVisible() && !shapedAway);
    if (what & kText)
        widget->setWindowTitle(QString::fromStdString(wnd.GetWindowText()));
    if (what & kPaint)
        widget->update();
}

// Qt keeps a widget's children from the bottom up; raise the ones out of place.
void Display::Restack(const Wnd& parent) {
    std::vector<Wnd*> order = parent.GetChildren();
    std::vector<QWidget*> wanted;
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if (QWidget* w = WidgetOf(*it))
            wanted.push_back(w);
    QWidget* parentWidget = WidgetOf(&parent);
    if (!parentWidget)
        return;
    std::vector<QWidget*> actual;
    for (QObject* child : parentWidget->children())
        if (auto* w = dynamic_cast<WndWidget*>(child);
            w && std::count(wanted.begin(), wanted.end(), w))
            actual.push_back(w);
    std::size_t same = 0;
    while (same < wanted.size() && same < actual.size() && wanted[same] == actual[same])
        ++same;
    for (std::size_t i = same; i < wanted.size(); ++i)
        wanted[i]->raise();
}

void Display::Pump() {
    pumpScheduled_ = false;
    // Only what is pending now, so that a flood of posts gives Qt its turns: what comes
    // meanwhile finds the flag down and schedules the next pump.
    loop_.ProcessPending();
    ArmTimer();
}

void Display::ArmTimer() {
    std::optional<MessageLoop::Clock::time_point> due = loop_.NextTimerDue();
    if (!due) {
        timer_.stop();
        return;
    }
    auto wait = std::chrono::ceil<std::chrono::milliseconds>(*due - MessageLoop::Clock::now());
    timer_.start(static_cast<int>(std::max<long long>(0, wait.count())));
}

} // namespace platform::qt
