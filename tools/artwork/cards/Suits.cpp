// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/artwork/cards/Suits.h"

namespace cardart {

namespace {

QPainterPath Heart() {
    QPainterPath path;
    path.moveTo(0, 0.5);
    path.cubicTo(-0.1, 0.34, -0.5, 0.1, -0.5, -0.19);
    path.cubicTo(-0.5, -0.4, -0.36, -0.5, -0.24, -0.5);
    path.cubicTo(-0.11, -0.5, -0.03, -0.42, 0, -0.3);
    path.cubicTo(0.03, -0.42, 0.11, -0.5, 0.24, -0.5);
    path.cubicTo(0.36, -0.5, 0.5, -0.4, 0.5, -0.19);
    path.cubicTo(0.5, 0.1, 0.1, 0.34, 0, 0.5);
    path.closeSubpath();
    return path;
}

// The flared foot shared by spades and clubs.
QPainterPath Stem() {
    QPainterPath path;
    path.moveTo(-0.05, 0.12);
    path.quadTo(-0.04, 0.4, -0.22, 0.5);
    path.lineTo(0.22, 0.5);
    path.quadTo(0.04, 0.4, 0.05, 0.12);
    path.closeSubpath();
    return path;
}

QPainterPath Spade() {
    QPainterPath body;
    body.moveTo(0, -0.5);
    body.cubicTo(0.1, -0.34, 0.5, -0.14, 0.5, 0.1);
    body.cubicTo(0.5, 0.28, 0.37, 0.37, 0.25, 0.37);
    body.cubicTo(0.13, 0.37, 0.05, 0.3, 0.02, 0.22);
    body.lineTo(-0.02, 0.22);
    body.cubicTo(-0.05, 0.3, -0.13, 0.37, -0.25, 0.37);
    body.cubicTo(-0.37, 0.37, -0.5, 0.28, -0.5, 0.1);
    body.cubicTo(-0.5, -0.14, -0.1, -0.34, 0, -0.5);
    body.closeSubpath();
    return body.united(Stem());
}

QPainterPath Club() {
    constexpr qreal r = 0.225;
    QPainterPath path;
    path.addEllipse(QPointF(0, -0.27), r, r);
    path.addEllipse(QPointF(-0.265, 0.08), r, r);
    path.addEllipse(QPointF(0.265, 0.08), r, r);
    path.addEllipse(QPointF(0, -0.02), 0.12, 0.12);
    path.setFillRule(Qt::WindingFill);
    return path.simplified().united(Stem());
}

QPainterPath Diamond() {
    QPainterPath path;
    path.moveTo(0, -0.5);
    path.quadTo(0.16, -0.18, 0.4, 0);
    path.quadTo(0.16, 0.18, 0, 0.5);
    path.quadTo(-0.16, 0.18, -0.4, 0);
    path.quadTo(-0.16, -0.18, 0, -0.5);
    path.closeSubpath();
    return path;
}

} // namespace

bool IsRedSuit(int suit) {
    return suit == kHearts || suit == kDiamonds;
}

QColor SuitColour(int suit) {
    return IsRedSuit(suit) ? QColor(0xc8, 0x14, 0x1e) : QColor(0x14, 0x14, 0x18);
}

QPainterPath SuitShape(int suit) {
    switch (suit) {
    case kSpades:
        return Spade();
    case kHearts:
        return Heart();
    case kClubs:
        return Club();
    default:
        return Diamond();
    }
}

void DrawPip(QPainter& painter, int suit, QPointF centre, qreal height, bool upsideDown) {
    painter.save();
    painter.translate(centre);
    if (upsideDown) {
        painter.rotate(180);
    }
    painter.scale(height, height);
    painter.setPen(Qt::NoPen);
    painter.setBrush(SuitColour(suit));
    painter.drawPath(SuitShape(suit));
    painter.restore();
}

} // namespace cardart
