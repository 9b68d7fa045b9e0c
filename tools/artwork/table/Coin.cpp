// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/artwork/table/Coin.h"

#include "tools/artwork/table/Canvas.h"
#include "tools/artwork/table/Noise.h"

#include <QLinearGradient>
#include <QRadialGradient>

namespace tableart {

namespace {

// A lying coin in logical pixels: its face seen at an angle, and its thickness.
constexpr qreal kCoinRadiusX = 9.0;
constexpr qreal kCoinRadiusY = 4.8;
constexpr qreal kCoinThickness = 2.5;

const QColor kGoldLight(255, 238, 160);
const QColor kGold(236, 186, 64);
const QColor kGoldDeep(176, 118, 28);
const QColor kGoldDark(120, 74, 14);
const QColor kInk(104, 62, 8);
const QColor kCoinOutline(86, 52, 8);

// Flatter than this, the number would be a smudge: the face shows its shine alone.
constexpr qreal kLegibleSquash = 0.4;

constexpr Rows kFrameRows[kCoinFrames] = {{0, 16}, {3, 14}, {4, 12}, {6, 9}};

QBrush FaceBrush(const QRectF& face) {
    QRadialGradient shine(face.left() + face.width() * 0.35, face.top() + face.height() * 0.3,
                          face.width() * 0.75);
    shine.setColorAt(0.0, kGoldLight);
    shine.setColorAt(0.45, kGold);
    shine.setColorAt(1.0, kGoldDeep);
    return shine;
}

QBrush EdgeBrush(qreal left, qreal right) {
    QLinearGradient edge(left, 0, right, 0);
    edge.setColorAt(0.0, kGoldDark);
    edge.setColorAt(0.3, kGold);
    edge.setColorAt(0.45, kGoldLight);
    edge.setColorAt(0.7, kGoldDeep);
    edge.setColorAt(1.0, kGoldDark);
    return edge;
}

// The face: the rim, a raised ring inside it and the number.
void DrawFace(QPainter& painter, const QRectF& face, qreal squash) {
    painter.setPen(QPen(kCoinOutline, 0.5));
    painter.setBrush(FaceBrush(face));
    painter.drawEllipse(face);
    const qreal inset = face.width() * 0.12;
    const QRectF ring = face.adjusted(inset, inset * squash, -inset, -inset * squash);
    painter.setPen(QPen(QColor(kGoldDeep.red(), kGoldDeep.green(), kGoldDeep.blue(), 150),
                        face.width() * 0.04));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(ring);
    if (squash < kLegibleSquash) {
        return;
    }
    const qreal digits = face.width() * 0.42;
    const QPointF centre = face.center() + QPointF(0, digits * squash * 0.02);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 246, 200, 170));
    painter.drawPath(TextPath("10", digits, true, centre + QPointF(0.25, 0.3), squash));
    painter.setBrush(kInk);
    painter.drawPath(TextPath("10", digits, true, centre, squash));
}

// One coin of a stack: its edge, a band `kCoinThickness` high, and its face on top; `bottom`
// is the lowest point of the edge.
void DrawStackCoin(QPainter& painter, qreal cx, qreal bottom) {
    const qreal rx = kCoinRadiusX, ry = kCoinRadiusY;
    const QRectF face(cx - rx, bottom - kCoinThickness - 2 * ry, 2 * rx, 2 * ry);
    QPainterPath edge;
    edge.moveTo(face.left(), face.center().y());
    edge.arcTo(face.translated(0, kCoinThickness), 180, 180);
    edge.lineTo(face.right(), face.center().y());
    edge.closeSubpath();
    painter.setPen(QPen(kCoinOutline, 0.5));
    painter.setBrush(EdgeBrush(face.left(), face.right()));
    painter.drawPath(edge);
    DrawFace(painter, face, ry / rx);
}

} // namespace

void DrawCoinStack(QPainter& painter, const QPointF& base, int coins, unsigned seed) {
    for (int i = 0; i < coins; ++i) {
        const qreal shift = (Hash01(seed, unsigned(i), 7) - 0.5) * 1.2;
        DrawStackCoin(painter, base.x() + shift, base.y() - i * kCoinThickness);
    }
}

Rows CoinFrameRows(int frame) {
    return kFrameRows[frame];
}

// The coin turns about its horizontal axis: the face is squeezed to the frame's height, and
// the more it turns the more of its edge shows below the face.
QImage DrawFlyingCoin(int frame, int scale, const std::vector<Box>& shape) {
    const Rows rows = kFrameRows[frame];
    const qreal size = kFlyingCoinSize;
    QImage image = NewImage(QSize(kFlyingCoinSize, kFlyingCoinSize), scale);
    QPainter painter;
    Begin(painter, image, scale);
    const QRectF whole(0, rows.top, size, rows.bottom - rows.top);
    painter.fillRect(whole, kGoldDark);
    if (frame == 3) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(EdgeBrush(0, size));
        painter.drawEllipse(whole.adjusted(0.2, 0.2, -0.2, -0.2));
        painter.setPen(QPen(QColor(90, 56, 10, 160), 0.35));
        for (qreal x = 1.5; x < size; x += 1.5) {
            painter.drawLine(QPointF(x, whole.top()), QPointF(x, whole.bottom()));
        }
    } else {
        const qreal edge = 0.9 * frame;
        painter.setPen(Qt::NoPen);
        painter.setBrush(EdgeBrush(0, size));
        painter.drawEllipse(whole.adjusted(0.2, edge + 0.2, -0.2, -0.2));
        const QRectF face = whole.adjusted(0.4, 0.4, -0.4, -edge - 0.4);
        DrawFace(painter, face, face.height() / face.width());
    }
    painter.end();
    ClipToShape(image, shape, scale);
    return image;
}

} // namespace tableart
