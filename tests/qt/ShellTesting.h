// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/core/RegistryKey.h"
#include "tarvel/dialogs/Registry.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QStringList>
#include <QTimer>
#include <cstdint>
#include <optional>

// Helpers of the tests of the programs' main windows.

// A number kept under the key; none when it is not there.
inline std::optional<std::uint32_t> StoredIn(const char* key, const char* name) {
    const auto opened = platform::RegistryKey::Open(key);
    std::uint32_t value = 0;
    if (!opened || platform::FAILED(Util_ReadIntRegKey(opened.get(), name, &value, 0)))
        return std::nullopt;
    return value;
}

// What a right click on a widget shows: the items of the menu ("-" a separator), none when
// no menu shows, and the items greyed. The menu is closed as soon as it shows.
struct ShownMenu {
    QStringList items;
    QStringList greyed;
};
inline ShownMenu RightClick(QWidget* widget) {
    ShownMenu shown;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction* a : menu->actions()) {
            shown.items << (a->isSeparator() ? "-" : a->text());
            if (!a->isSeparator() && !a->isEnabled())
                shown.greyed << a->text();
        }
        menu->close();
    });
    look.start(5);
    const QPoint at(10, 10);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &event);
    return shown;
}
