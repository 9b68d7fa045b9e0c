// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/artwork/cards/Courts.h"

#include "tools/artwork/cards/Canvas.h"
#include "tools/artwork/cards/Figures.h"
#include "tools/artwork/cards/Suits.h"

namespace cardart {

namespace {

const QRectF kPanel(14.5, 6.5, kCardWidth - 29, kCardHeight - 13);
const QColor kPanelGround(0xfa, 0xf2, 0xdc);
const QColor kBeltGold(0xe8, 0xb8, 0x3a);
constexpr qreal kPanelPipHeight = 7.0;

QRectF UpperHalf() {
    QRectF half = kPanel;
    half.setBottom(kCardCentre.y());
    return half;
}

void DrawHalf(QPainter& painter, int suit, int rank) {
    painter.save();
    painter.setClipRect(UpperHalf());
    DrawFigure(painter, suit, rank, UpperHalf());
    painter.restore();
    const QPointF pip(kPanel.left() + 5, kPanel.top() + 5.5);
    DrawPip(painter, suit, pip, kPanelPipHeight);
}

} // namespace

void DrawCourt(QPainter& painter, int suit, int rank) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(kPanelGround);
    painter.drawRect(kPanel);
    DrawBothEnds(painter, [&](QPainter& end) { DrawHalf(end, suit, rank); });
    // The belt where the two halves meet: gold between two lines on whole pixels.
    const QRectF belt(kPanel.left(), kCardCentre.y() - 1.5, kPanel.width(), 3);
    painter.setPen(QPen(SuitColour(suit), 1.0));
    painter.setBrush(kBeltGold);
    painter.drawRect(belt);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(kPanel);
}

} // namespace cardart
