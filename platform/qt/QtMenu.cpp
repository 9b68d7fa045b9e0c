// SPDX-License-Identifier: GPL-3.0-or-later
// Plain pop-up menus: a QMenu run modally where the user right-clicked.
#include "platform/core/Desktop.h"
#include "platform/qt/Display.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QThread>

namespace platform {

unsigned TrackPopupMenu(const std::vector<MenuItem>& items, Point screen, Wnd* owner) {
    qt::Display* display = qt::Display::Instance();
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    // Widgets live on the GUI thread only; anywhere else there is no menu to show.
    if (!display || !app || QThread::currentThread() != app->thread())
        return 0;
    QMenu menu(owner ? display->WidgetOf(owner) : nullptr);
    for (const MenuItem& item : items) {
        if (item.id == 0) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(QString::fromStdString(item.text));
        action->setEnabled(item.enabled);
        action->setData(item.id);
    }
    const QAction* chosen = menu.exec(QPoint(screen.x, screen.y));
    return chosen ? chosen->data().toUInt() : 0;
}

} // namespace platform
