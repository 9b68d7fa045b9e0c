#include "tools/artwork/table/ToolbarTexts.h"

#include "tools/artwork/table/Canvas.h"

#include <QFont>

namespace tableart {

namespace {

const char* const kTexts[kToolbarCells] = {"Игра далее", "Новая партия", "Игроки",
                                           "Настройки",  "Статистика",   "Справка"};
constexpr int kTextPixels = 12;

} // namespace

// Drawn in device pixels with a font of that size, so that each scale gets glyphs made for it.
QImage DrawToolbarTexts(int scale) {
    QImage image = NewImage(QSize(kToolbarCellWidth * kToolbarCells, kToolbarCellHeight), scale);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    QFont font("Liberation Sans");
    font.setPixelSize(kTextPixels * scale);
    painter.setFont(font);
    painter.setPen(Qt::black);
    for (int cell = 0; cell < kToolbarCells; ++cell) {
        const QRect area(cell * kToolbarCellWidth * scale, 0, kToolbarCellWidth * scale,
                         kToolbarCellHeight * scale);
        painter.drawText(area, Qt::AlignCenter, QString::fromUtf8(kTexts[cell]));
    }
    return image;
}

} // namespace tableart
