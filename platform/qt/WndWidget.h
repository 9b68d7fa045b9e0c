// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/core/Wnd.h"

#include <QWidget>

namespace platform::qt {

// The widget that shows one window of the model and hands it its painting and input.
class WndWidget : public QWidget {
public:
    WndWidget(Wnd& wnd, QWidget* parent);

    Wnd& wnd;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FollowWindowGeometry();
};

} // namespace platform::qt
