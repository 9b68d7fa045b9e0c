// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QRect>

namespace tarvel::qt {

// The dialogs' layouts are given in dialog units of their font, "MS Shell Dlg" 8 (shown in
// its metric-compatible Liberation face): across, a quarter of the font's average character
// width; down, an eighth of its height. Laid out with them, the dialogs keep their proportions
// to their text.
class DialogUnits {
public:
    DialogUnits();

    static QFont Font();
    int X(int du) const;
    int Y(int du) const;
    QRect Rect(int x, int y, int cx, int cy) const;
    QSize Size(int cx, int cy) const;

private:
    int baseX;
    int baseY;
};

} // namespace tarvel::qt
