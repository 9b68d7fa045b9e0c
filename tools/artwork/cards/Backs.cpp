// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/artwork/cards/Backs.h"

#include "tools/artwork/cards/Canvas.h"

#include <QPainterPath>
#include <QtMath>

namespace cardart {

namespace {

constexpr qreal kMargin = 4.0;
const QRectF kField(kMargin, kMargin, kCardWidth - 2 * kMargin, kCardHeight - 2 * kMargin);
const QColor kPaper(0xff, 0xff, 0xfc);

void Lattice(QPainter& painter) {
    painter.fillRect(kField, QColor(0x8c, 0x16, 0x20));
    painter.setPen(QPen(QColor(0xe0, 0x8a, 0x70), 1.0));
    for (qreal d = -kCardHeight; d < kCardWidth + kCardHeight; d += 8) {
        painter.drawLine(QPointF(d, 0), QPointF(d + kCardHeight, kCardHeight));
        painter.drawLine(QPointF(d, 0), QPointF(d - kCardHeight, kCardHeight));
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xf2, 0xc2, 0x6a));
    for (qreal y = 0; y < kCardHeight; y += 8) {
        for (qreal x = 0; x < kCardWidth; x += 8) {
            painter.drawEllipse(QPointF(x, y), 1.3, 1.3);
            painter.drawEllipse(QPointF(x + 4, y + 4), 1.3, 1.3);
        }
    }
}

void Harlequin(QPainter& painter) {
    const QColor tones[] = {QColor(0x1c, 0x3c, 0x8e), QColor(0x2f, 0x62, 0xc0)};
    const qreal w = 9, h = 12;
    painter.setPen(QPen(QColor(0xd8, 0xe4, 0xff), 0.6));
    for (int row = -1; row * h / 2 < kCardHeight + h; ++row) {
        for (int col = -1; col * w < kCardWidth + w; ++col) {
            const QPointF c(col * w + (row % 2 != 0 ? w / 2 : 0), row * h / 2);
            painter.setBrush(tones[(row / 2 + col + 8) % 2]);
            painter.drawPolygon(QPolygonF{{c.x(), c.y() - h / 2},
                                          {c.x() + w / 2, c.y()},
                                          {c.x(), c.y() + h / 2},
                                          {c.x() - w / 2, c.y()}});
        }
    }
}

void Rosette(QPainter& painter) {
    painter.fillRect(kField, QColor(0x17, 0x58, 0x36));
    const QPointF centre = kCardCentre;
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(0x5e, 0xa8, 0x70), 0.6));
    for (qreal r = 4; r < 60; r += 3) {
        painter.drawEllipse(centre, r, r);
    }
    painter.setPen(QPen(QColor(0xe8, 0xd0, 0x78), 0.7));
    for (int i = 0; i < 12; ++i) {
        const qreal a = qDegreesToRadians(i * 30.0);
        const QPointF p = centre + QPointF(qCos(a), qSin(a)) * 9;
        painter.drawEllipse(p, 9, 9);
    }
    painter.setBrush(QColor(0xe8, 0xd0, 0x78));
    painter.drawEllipse(centre, 3, 3);
}

void Stars(QPainter& painter) {
    painter.fillRect(kField, QColor(0x4a, 0x22, 0x72));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xf0, 0xcc, 0x5a));
    for (int row = 0; row * 8 < kCardHeight; ++row) {
        for (int col = 0; col * 8 < kCardWidth + 8; ++col) {
            const QPointF c(col * 8 + (row % 2 != 0 ? 4 : 0), row * 8 + 2);
            const qreal r = 2.6, s = 0.7;
            painter.drawPolygon(QPolygonF{{c.x(), c.y() - r},
                                          {c.x() + s, c.y() - s},
                                          {c.x() + r, c.y()},
                                          {c.x() + s, c.y() + s},
                                          {c.x(), c.y() + r},
                                          {c.x() - s, c.y() + s},
                                          {c.x() - r, c.y()},
                                          {c.x() - s, c.y() - s}});
        }
    }
}

void Waves(QPainter& painter) {
    painter.fillRect(kField, QColor(0xa6, 0x4c, 0x14));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(0xf4, 0xb8, 0x6a), 1.0));
    for (qreal y = 0; y < kCardHeight + 5; y += 5) {
        QPainterPath wave;
        wave.moveTo(0, y);
        for (qreal x = 0; x < kCardWidth; x += 8) {
            wave.quadTo(x + 2, y - 2.5, x + 4, y);
            wave.quadTo(x + 6, y + 2.5, x + 8, y);
        }
        painter.drawPath(wave);
    }
}

void Rings(QPainter& painter) {
    painter.fillRect(kField, QColor(0x12, 0x46, 0x50));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(0x7c, 0xd0, 0xcc), 0.7));
    for (qreal y = 0; y < kCardHeight + 8; y += 7) {
        for (qreal x = 0; x < kCardWidth + 8; x += 7) {
            painter.drawEllipse(QPointF(x, y), 7, 7);
        }
    }
}

struct Design {
    void (*pattern)(QPainter&);
    QColor frame; // the line that frames the pattern inside the field
};

const Design kDesigns[kBackCount] = {
    {Lattice, QColor(0xf2, 0xc2, 0x6a)}, {Harlequin, QColor(0xd8, 0xe4, 0xff)},
    {Rosette, QColor(0xe8, 0xd0, 0x78)}, {Stars, QColor(0xf0, 0xcc, 0x5a)},
    {Waves, QColor(0xf4, 0xb8, 0x6a)},   {Rings, QColor(0x7c, 0xd0, 0xcc)},
};

} // namespace

QImage DrawBack(int shirt, int scale) {
    QImage image = NewCardImage(scale);
    QPainter painter;
    BeginCard(painter, image, scale);
    DrawCardGround(painter, kPaper, QColor(0x8a, 0x86, 0x7c));
    QPainterPath field;
    field.addRoundedRect(kField, 2, 2);
    const Design& design = kDesigns[shirt];
    painter.save();
    painter.setClipPath(field);
    design.pattern(painter);
    painter.restore();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(design.frame, 1.0));
    painter.drawRoundedRect(kField.adjusted(2.5, 2.5, -2.5, -2.5), 1.5, 1.5);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(0, 0, 0, 90), 0.8));
    painter.drawPath(field);
    return image;
}

} // namespace cardart
