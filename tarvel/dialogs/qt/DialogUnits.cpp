// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvel/dialogs/qt/DialogUnits.h"

#include "platform/qt/QtDC.h"

#include <QFontMetrics>

namespace tarvel::qt {
namespace {

// du * base / 4 (or / 8), rounded to the nearest pixel.
int Scale(int du, int base, int per) {
    return (du * base * 2 + per) / (per * 2);
}

} // namespace

DialogUnits::DialogUnits() {
    const QFontMetrics metrics(Font());
    // The average width of the Latin letters, rounded, as the platform measures it.
    const int letters =
        metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    baseX = (letters / 26 + 1) / 2;
    baseY = metrics.height();
}

// 8 points at 96 pixels per inch: a character height of 11 pixels.
QFont DialogUnits::Font() {
    return platform::qt::ToQFont({"MS Shell Dlg", -11, 400});
}

int DialogUnits::X(int du) const {
    return Scale(du, baseX, 4);
}

int DialogUnits::Y(int du) const {
    return Scale(du, baseY, 8);
}

QRect DialogUnits::Rect(int x, int y, int cx, int cy) const {
    return QRect(X(x), Y(y), X(cx), Y(cy));
}

QSize DialogUnits::Size(int cx, int cy) const {
    return QSize(X(cx), Y(cy));
}

} // namespace tarvel::qt
