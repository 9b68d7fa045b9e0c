// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/artwork/table/Canvas.h"

#include <QFont>
#include <QTransform>

namespace tableart {

namespace {
// Outlines are made at this size and scaled down, so that no size is rounded to whole pixels.
constexpr int kDesignPixels = 100;
} // namespace

QImage NewImage(QSize size, qreal scale) {
    QImage image(size * scale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

void Begin(QPainter& painter, QImage& image, qreal scale) {
    painter.begin(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                           QPainter::SmoothPixmapTransform);
    painter.scale(scale, scale);
}

QPainterPath TextPath(const QString& text, qreal height, bool bold, const QPointF& centre,
                      qreal squash) {
    QFont font("Liberation Sans");
    font.setPixelSize(kDesignPixels);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    QPainterPath path;
    path.addText(0, 0, font, text);
    QPainterPath digit;
    digit.addText(0, 0, font, "0");
    const qreal size = height / digit.boundingRect().height();
    const QPointF middle = path.boundingRect().center();
    QTransform placed;
    placed.translate(centre.x(), centre.y());
    placed.scale(size, size * squash);
    placed.translate(-middle.x(), -middle.y());
    return placed.map(path);
}

} // namespace tableart
