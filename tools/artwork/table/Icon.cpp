// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/artwork/table/Icon.h"

#include "tools/artwork/table/Canvas.h"

#include <QRadialGradient>

namespace tableart {

namespace {

// A card of 15 x 21 turned by `degrees` about its lower middle, with a large nine on it.
void Card(QPainter& painter, const QPointF& foot, qreal degrees, const QColor& ink, qreal outline) {
    painter.save();
    painter.translate(foot);
    painter.rotate(degrees);
    painter.setPen(QPen(QColor(60, 60, 70), outline));
    painter.setBrush(QColor(255, 255, 250));
    painter.drawRoundedRect(QRectF(-7.5, -21, 15, 21), 2, 2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    painter.drawPath(TextPath("9", 11, true, QPointF(0, -10.5)));
    painter.restore();
}

// A rim inside the edge and the amount on it, where the amount is at least 4 pixels tall at
// `scale`: at 16 pixels it would be a blur.
void Coin(QPainter& painter, const QPointF& centre, qreal radius, qreal scale) {
    const qreal letters = radius * 0.85;
    QRadialGradient gold(centre - QPointF(radius * 0.35, radius * 0.35), radius * 1.4);
    gold.setColorAt(0.0, QColor(255, 240, 160));
    gold.setColorAt(0.5, QColor(236, 186, 64));
    gold.setColorAt(1.0, QColor(160, 104, 20));
    painter.setPen(QPen(QColor(96, 58, 8), 0.8));
    painter.setBrush(gold);
    painter.drawEllipse(centre, radius, radius);
    if (letters * scale < 4)
        return;
    painter.setPen(QPen(QColor(176, 118, 28), 0.6));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(centre, radius * 0.78, radius * 0.78);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(104, 62, 8));
    painter.drawPath(TextPath("10", letters, true, centre));
}

// Two small screens joined by a cable, in the top-left corner.
void NetworkMark(QPainter& painter) {
    painter.setPen(QPen(QColor(20, 60, 140), 1.2));
    painter.drawLine(QPointF(4.5, 6), QPointF(10.5, 6));
    painter.setPen(QPen(QColor(12, 36, 90), 0.8));
    painter.setBrush(QColor(70, 140, 230));
    painter.drawRect(QRectF(0.5, 3.5, 5, 4));
    painter.drawRect(QRectF(9.5, 3.5, 5, 4));
}

} // namespace

// Below the library's size the cards' outlines keep a whole pixel.
QImage DrawIcon(qreal scale, bool network) {
    QImage image = NewImage(QSize(kIconSize, kIconSize), scale);
    QPainter painter;
    Begin(painter, image, scale);
    const qreal outline = scale < 1 ? 1 / scale : 0.8;
    // The left card's corner stays inside the picture, which shows it at the larger sizes.
    Card(painter, QPointF(13, 26), -14, QColor(20, 20, 28), outline);
    Card(painter, QPointF(18, 25), 12, QColor(196, 20, 30), outline);
    Coin(painter, QPointF(23, 23.5), 8, scale);
    if (network)
        NetworkMark(painter);
    return image;
}

} // namespace tableart
