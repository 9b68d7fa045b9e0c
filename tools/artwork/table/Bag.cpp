// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/artwork/table/Bag.h"

#include "tools/artwork/table/Noise.h"

#include <QPainterPath>
#include <QRadialGradient>

namespace tableart {

namespace {

const QColor kCanvasLight(236, 208, 150);
const QColor kCanvas(196, 154, 92);
const QColor kCanvasDark(120, 84, 42);
const QColor kBagOutline(72, 46, 20);
const QColor kCord(150, 36, 28);
const QColor kSign(86, 52, 18);

// In the bag's own frame: x from -13 to 13, y from -30 (top of the ruffle) to 0 (bottom).
QPainterPath BagBody() {
    QPainterPath body;
    body.moveTo(-3.2, -19.5);
    body.cubicTo(-8, -17, -13.2, -12, -13, -6.5);
    body.cubicTo(-12.8, -1.5, -8, 0, 0, 0);
    body.cubicTo(8, 0, 12.8, -1.5, 13, -6.5);
    body.cubicTo(13.2, -12, 8, -17, 3.2, -19.5);
    body.closeSubpath();
    return body;
}

QPainterPath Ruffle() {
    QPainterPath ruffle;
    ruffle.moveTo(-3, -21);
    ruffle.cubicTo(-6, -23, -8.5, -26, -7.5, -28.5);
    ruffle.quadTo(-5.5, -27, -4, -29.5);
    ruffle.quadTo(-2, -27.8, 0, -30);
    ruffle.quadTo(2, -27.8, 4, -29.5);
    ruffle.quadTo(5.5, -27, 7.5, -28.5);
    ruffle.cubicTo(8.5, -26, 6, -23, 3, -21);
    ruffle.closeSubpath();
    return ruffle;
}

// The rouble sign: a P whose stem is crossed by a bar under its bowl.
QPainterPath RoubleSign() {
    QPainterPath sign;
    sign.moveTo(-2.2, -2.5);
    sign.lineTo(-2.2, -13);
    sign.lineTo(1.2, -13);
    sign.cubicTo(4.6, -13, 4.6, -8, 1.2, -8);
    sign.lineTo(-4, -8);
    sign.moveTo(-4, -5.2);
    sign.lineTo(1.8, -5.2);
    return sign;
}

QBrush CanvasBrush(const QRectF& box) {
    QRadialGradient light(box.left() + box.width() * 0.35, box.top() + box.height() * 0.35,
                          box.width() * 0.8);
    light.setColorAt(0.0, kCanvasLight);
    light.setColorAt(0.5, kCanvas);
    light.setColorAt(1.0, kCanvasDark);
    return light;
}

} // namespace

void DrawBag(QPainter& painter, const QPointF& base, qreal size, unsigned seed) {
    painter.save();
    painter.translate(base);
    painter.scale(size, size);
    painter.rotate((Hash01(seed, 3, 11) - 0.5) * 8);
    const QPainterPath body = BagBody();
    const QPainterPath ruffle = Ruffle();
    painter.setPen(QPen(kBagOutline, 0.7));
    painter.setBrush(CanvasBrush(ruffle.boundingRect()));
    painter.drawPath(ruffle);
    painter.setBrush(CanvasBrush(body.boundingRect()));
    painter.drawPath(body);
    // Folds gathered at the neck.
    painter.setPen(
        QPen(QColor(kCanvasDark.red(), kCanvasDark.green(), kCanvasDark.blue(), 150), 0.6));
    painter.setBrush(Qt::NoBrush);
    painter.drawLine(QPointF(-1.5, -18.5), QPointF(-5, -14));
    painter.drawLine(QPointF(1.5, -18.5), QPointF(5.5, -14.5));
    // The cord round the neck and its knot.
    painter.setPen(QPen(kCord, 1.6, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(-3.6, -20.2), QPointF(3.6, -20.2));
    painter.setPen(QPen(kCord, 1.0, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(1.5, -20), QPointF(4.5, -16.5));
    painter.drawLine(QPointF(2.2, -20), QPointF(2.5, -16));
    painter.setPen(QPen(kSign, 1.5, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.drawPath(RoubleSign());
    painter.restore();
}

} // namespace tableart
