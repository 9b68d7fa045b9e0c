// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/artwork/table/Button.h"

#include "tools/artwork/table/Canvas.h"

#include <QLinearGradient>

namespace tableart {

QImage DrawOkButton(int scale) {
    QImage image = NewImage(QSize(kButtonWidth, kButtonHeight), scale);
    QPainter painter;
    Begin(painter, image, scale);
    const QRectF face(0.5, 0.5, kButtonWidth - 1, kButtonHeight - 1);
    QLinearGradient green(0, 0, 0, kButtonHeight);
    green.setColorAt(0.0, QColor(120, 206, 110));
    green.setColorAt(0.45, QColor(52, 150, 58));
    green.setColorAt(0.55, QColor(36, 128, 44));
    green.setColorAt(1.0, QColor(22, 92, 30));
    painter.setPen(QPen(QColor(12, 56, 18), 1.0));
    painter.setBrush(green);
    painter.drawRoundedRect(face, 5, 5);
    // A gloss on the upper half.
    QLinearGradient gloss(0, 1, 0, kButtonHeight / 2.0);
    gloss.setColorAt(0.0, QColor(255, 255, 255, 110));
    gloss.setColorAt(1.0, QColor(255, 255, 255, 10));
    painter.setPen(Qt::NoPen);
    painter.setBrush(gloss);
    painter.drawRoundedRect(QRectF(2, 1.5, kButtonWidth - 4, kButtonHeight / 2.0 - 1), 4, 4);
    const QPointF centre(kButtonWidth / 2.0, kButtonHeight / 2.0);
    painter.setBrush(QColor(8, 48, 12, 200));
    painter.drawPath(TextPath("OK", 12, true, centre + QPointF(0.8, 0.9)));
    painter.setBrush(Qt::white);
    painter.drawPath(TextPath("OK", 12, true, centre));
    return image;
}

} // namespace tableart
