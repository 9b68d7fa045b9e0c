// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/artwork/cards/Canvas.h"

namespace cardart {

namespace {
// The card window clips a 4 x 4 corner ellipse; a slightly larger radius keeps the border inside.
constexpr qreal kCornerRadius = 3.0;
} // namespace

QImage NewCardImage(int scale) {
    QImage image(kCardWidth * scale, kCardHeight * scale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

void BeginCard(QPainter& painter, QImage& image, int scale) {
    painter.begin(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                           QPainter::SmoothPixmapTransform);
    painter.scale(scale, scale);
}

QPainterPath CardOutline() {
    QPainterPath path;
    path.addRoundedRect(QRectF(0.5, 0.5, kCardWidth - 1, kCardHeight - 1), kCornerRadius,
                        kCornerRadius);
    return path;
}

void DrawCardGround(QPainter& painter, const QColor& paper, const QColor& border) {
    DrawBothEnds(painter, [&](QPainter& end) {
        end.setClipRect(QRectF(0, 0, kCardWidth, kCardHeight / 2.0));
        end.setPen(QPen(border, 1.0));
        end.setBrush(paper);
        end.drawPath(CardOutline());
    });
}

} // namespace cardart
