// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QPainter>
#include <QPainterPath>

// Every card is drawn in logical card pixels (71 x 96) on an image of scale times that size.
namespace cardart {

constexpr int kCardWidth = 71;
constexpr int kCardHeight = 96;
constexpr QPointF kCardCentre{kCardWidth / 2.0, kCardHeight / 2.0};

// A transparent card-sized image and a painter set up to draw on it in logical pixels.
QImage NewCardImage(int scale);
void BeginCard(QPainter& painter, QImage& image, int scale);

// The card's rounded outline, inset half a pixel so that a 1 px border lies on whole pixels.
QPainterPath CardOutline();

// Draws `draw(layerPainter)` on a layer, then lays the layer on the card as it is and turned
// half round by whole pixels, so that the two ends of a card are exactly the same picture.
template <typename Draw> void DrawBothEnds(QPainter& painter, Draw draw) {
    const int scale = painter.device()->width() / kCardWidth;
    QImage layer = NewCardImage(scale);
    QPainter layerPainter;
    BeginCard(layerPainter, layer, scale);
    draw(layerPainter);
    layerPainter.end();
    painter.save();
    painter.resetTransform();
    painter.drawImage(0, 0, layer);
    painter.drawImage(0, 0, layer.mirrored(true, true));
    painter.restore();
}

// The card's paper and border, the same either way up.
void DrawCardGround(QPainter& painter, const QColor& paper, const QColor& border);

} // namespace cardart
