// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/artwork/table/ToolbarTexts.h"

#include "tools/artwork/table/Canvas.h"

#include <QFont>

namespace tableart {

namespace {

constexpr int kTextPixels = 12;

} // namespace

// Drawn in device pixels with a font of that size, so that each scale gets glyphs made for it.
QImage DrawToolbarTexts(int scale, std::span<const char* const> names, int cellWidth) {
    const int cells = static_cast<int>(names.size());
    QImage image = NewImage(QSize(cellWidth * cells, kToolbarCellHeight), scale);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    QFont font("Liberation Sans");
    font.setPixelSize(kTextPixels * scale);
    painter.setFont(font);
    painter.setPen(Qt::black);
    for (int cell = 0; cell < cells; ++cell) {
        const QRect area(cell * cellWidth * scale, 0, cellWidth * scale,
                         kToolbarCellHeight * scale);
        painter.drawText(area, Qt::AlignCenter,
                         QString::fromUtf8(names[static_cast<std::size_t>(cell)]));
    }
    return image;
}

} // namespace tableart
