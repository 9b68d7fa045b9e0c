// SPDX-License-Identifier: GPL-3.0-or-later
// Text measuring with the display's fonts, for code that measures outside a paint.
#include "platform/core/Desktop.h"
#include "platform/qt/QtDC.h"

#include <QFontMetrics>
#include <QGuiApplication>

namespace platform {

Size MeasureText(const Font& font, std::string_view text) {
    // Fonts exist only once the application does.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return EstimateTextExtent(font, text);
    const QFontMetrics metrics(qt::ToQFont(font));
    const QString line = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    return {metrics.horizontalAdvance(line), metrics.height()};
}

} // namespace platform
