// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QPainter>
#include <QPainterPath>

// Every table picture is drawn in logical pixels on an image of `scale` times its size.
namespace tableart {

// A transparent image of `size` logical pixels at `scale` (the desktop's icon sizes need scales
// that are not whole numbers).
QImage NewImage(QSize size, qreal scale);

// Begins `painter` on `image`, antialiased, scaled to logical pixels.
void Begin(QPainter& painter, QImage& image, qreal scale);

// The outline of `text` in Liberation Sans (bold or not), its digits `height` logical pixels
// tall, centred on `centre` and squeezed vertically by `squash` (1 is upright), as on a face
// seen at an angle. Outlines scale with the picture, where hinted glyphs would not.
QPainterPath TextPath(const QString& text, qreal height, bool bold, const QPointF& centre,
                      qreal squash = 1.0);

} // namespace tableart
