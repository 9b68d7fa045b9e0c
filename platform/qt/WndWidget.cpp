// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/WndWidget.h"

#include "platform/qt/QtDC.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace platform::qt {
namespace {

unsigned KeyFlags(const QMouseEvent& e) {
    unsigned flags = 0;
    if (e.buttons() & Qt::LeftButton)
        flags |= MK_LBUTTON;
    if (e.buttons() & Qt::RightButton)
        flags |= MK_RBUTTON;
    if (e.modifiers() & Qt::ShiftModifier)
        flags |= MK_SHIFT;
    if (e.modifiers() & Qt::ControlModifier)
        flags |= MK_CONTROL;
    return flags;
}

Point ClientPoint(const QMouseEvent& e) {
    QPoint p = e.position().toPoint();
    return {p.x(), p.y()};
}

// Function keys, letters and digits have the desktop platform's key codes.
unsigned VirtualKey(int key) {
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return VK_F1 + static_cast<unsigned>(key - Qt::Key_F1);
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z))
        return static_cast<unsigned>(key);
    return 0;
}

} // namespace

WndWidget::WndWidget(Wnd& wnd, QWidget* parent) : QWidget(parent), wnd(wnd) {
    // Cards, coins and stacks are clicked all the time: they must not take the keys from the
    // window that handles them.
    setFocusPolicy(parent ? Qt::NoFocus : Qt::StrongFocus);
}

void WndWidget::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    QRect area = event->rect();
    QtDC dc(painter, {area.left(), area.top(), area.right() + 1, area.bottom() + 1});
    wnd.OnEraseBkgnd(dc);
    wnd.OnPaint(dc);
}

void WndWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        wnd.OnLButtonDown(KeyFlags(*event), ClientPoint(*event));
}

void WndWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        wnd.OnLButtonUp(KeyFlags(*event), ClientPoint(*event));
}

void WndWidget::mouseMoveEvent(QMouseEvent* event) {
    wnd.OnMouseMove(KeyFlags(*event), ClientPoint(*event));
}

void WndWidget::contextMenuEvent(QContextMenuEvent* event) {
    wnd.OnContextMenu({event->globalPos().x(), event->globalPos().y()});
}

// A window that never takes the focus sees a key only as it passes up from a control inside
// it (a line edit that has no use for it): the key goes on up to the window that answers it.
void WndWidget::keyPressEvent(QKeyEvent* event) {
    if (focusPolicy() == Qt::NoFocus) {
        event->ignore();
        return;
    }
    if (unsigned vk = VirtualKey(event->key()))
        wnd.OnKeyDown(vk);
    else
        QWidget::keyPressEvent(event);
}

// A top-level window is sized and moved by the user too: the model follows, with the client
// area's place and size in one change (for a window, pos() is its frame's). A child's widget
// only ever follows the model, which a worker may have changed again since.
void WndWidget::FollowWindowGeometry() {
    if (!isWindow())
        return;
    QRect g = geometry();
    Rect r{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
    if (wnd.GetWindowRect() != r)
        wnd.MoveWindow(r);
}

void WndWidget::resizeEvent(QResizeEvent*) {
    FollowWindowGeometry();
    wnd.OnSize(width(), height());
}

void WndWidget::moveEvent(QMoveEvent*) {
    FollowWindowGeometry();
}

// The model decides what closing means: the program's frame hides first and goes later.
void WndWidget::closeEvent(QCloseEvent* event) {
    event->ignore();
    wnd.OnClose();
}

} // namespace platform::qt
