// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/artwork/table/Bank.h"

#include "tools/artwork/table/Canvas.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace tableart {

namespace {

const QColor kWoodLight(212, 148, 82);
const QColor kWood(164, 102, 50);
const QColor kWoodDark(86, 48, 20);
const QColor kIron(70, 72, 78);
const QColor kIronLight(160, 164, 172);

constexpr qreal kTop = 5.0;     // the middle of the lid's ellipse
constexpr qreal kBottom = 44.0; // the middle of the bottom's ellipse
constexpr qreal kLidRx = 23.5;
constexpr qreal kLidRy = 4.5;
constexpr qreal kBulge = 6.0; // how much wider the middle is than the ends, each side
constexpr qreal kCurve = 3.5; // how far the hoops sag in the middle, seen from above
// Where the hoops and the band between them meet the barrel's sides. The amount's top is at
// 19; its digits fill about 22 to 34, the descender of "р" reaches 37.
constexpr qreal kBandTop = 14.5;
constexpr qreal kBandBottom = 35.5;
constexpr qreal kHoopWidth = 3.0;

// The half width of the barrel at height y: widest half way down.
qreal HalfWidth(qreal y) {
    const qreal t = (y - kTop) / (kBottom - kTop);
    return kLidRx + kBulge * std::sin(std::numbers::pi * std::clamp(t, 0.0, 1.0));
}

QPainterPath BankBody() {
    QPainterPath body;
    body.moveTo(30 - kLidRx, kTop);
    for (qreal y = kTop; y <= kBottom; y += 0.5) {
        body.lineTo(30 - HalfWidth(y), y);
    }
    body.arcTo(QRectF(30 - kLidRx, kBottom - kLidRy, 2 * kLidRx, 2 * kLidRy), 180, 180);
    for (qreal y = kBottom; y >= kTop; y -= 0.5) {
        body.lineTo(30 + HalfWidth(y), y);
    }
    body.closeSubpath();
    return body;
}

QBrush Roundness(const QColor& light, const QColor& middle, const QColor& dark) {
    QLinearGradient round(30 - kLidRx - kBulge, 0, 30 + kLidRx + kBulge, 0);
    round.setColorAt(0.0, dark);
    round.setColorAt(0.32, light);
    round.setColorAt(0.55, middle);
    round.setColorAt(1.0, dark);
    return round;
}

// The staves: lines that follow the bulge.
void Staves(QPainter& painter) {
    painter.setPen(QPen(QColor(60, 32, 12, 150), 0.5));
    painter.setBrush(Qt::NoBrush);
    for (qreal k = -0.75; k <= 0.76; k += 0.25) {
        QPainterPath stave;
        stave.moveTo(30 + k * HalfWidth(kTop), kTop + kLidRy * std::sqrt(1 - k * k));
        for (qreal y = kTop + 1; y <= kBottom; y += 1) {
            stave.lineTo(30 + k * HalfWidth(y), y + kLidRy * std::sqrt(1 - k * k));
        }
        painter.drawPath(stave);
    }
}

// One edge of a strip round the barrel: the side height y, sagging by kCurve in the middle
// like the barrel's ellipses; from left to right or back.
void Edge(QPainterPath& path, qreal y, bool rightwards) {
    const qreal half = HalfWidth(y);
    for (int i = 0; i <= 40; ++i) {
        const qreal k = rightwards ? -1 + i / 20.0 : 1 - i / 20.0;
        const QPointF p(30 + k * half, y + kCurve * std::sqrt(std::max(0.0, 1 - k * k)));
        if (path.elementCount() == 0) {
            path.moveTo(p);
        } else {
            path.lineTo(p);
        }
    }
}

QPainterPath Girdle(qreal top, qreal bottom) {
    QPainterPath strip;
    Edge(strip, top, true);
    Edge(strip, bottom, false);
    strip.closeSubpath();
    return strip;
}

void Hoop(QPainter& painter, qreal top) {
    painter.setPen(QPen(QColor(30, 30, 34), 0.5));
    painter.setBrush(Roundness(kIronLight, kIron, QColor(36, 36, 40)));
    painter.drawPath(Girdle(top, top + kHoopWidth));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(200, 204, 210));
    for (qreal k : {-0.6, 0.6}) {
        const qreal y = top + kHoopWidth / 2 + kCurve * std::sqrt(1 - k * k);
        painter.drawEllipse(QPointF(30 + k * HalfWidth(y), y), 0.6, 0.6);
    }
}

// The band the amount is written on: stained dark, so that the white number stands out.
void Band(QPainter& painter) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(Roundness(QColor(110, 64, 30), QColor(82, 46, 20), QColor(40, 22, 8)));
    painter.drawPath(Girdle(kBandTop, kBandBottom));
}

void Lid(QPainter& painter) {
    const QRectF lid(30 - kLidRx, kTop - kLidRy, 2 * kLidRx, 2 * kLidRy);
    painter.setPen(QPen(kWoodDark, 0.8));
    painter.setBrush(QColor(168, 110, 58));
    painter.drawEllipse(lid);
    painter.setPen(QPen(QColor(110, 66, 30), 0.5));
    for (qreal x = -15; x <= 15; x += 7.5) {
        const qreal h = kLidRy * std::sqrt(1 - (x / kLidRx) * (x / kLidRx));
        painter.drawLine(QPointF(30 + x, kTop - h + 0.6), QPointF(30 + x, kTop + h - 0.6));
    }
    // The slot the coins go in.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(30, 16, 6));
    painter.drawRoundedRect(QRectF(24, kTop - 1.2, 12, 2.4), 1.2, 1.2);
}

void Barrel(QPainter& painter) {
    const QPainterPath body = BankBody();
    painter.setPen(QPen(kWoodDark, 0.8));
    painter.setBrush(Roundness(kWoodLight, kWood, kWoodDark));
    painter.drawPath(body);
    painter.save();
    painter.setClipPath(body);
    Band(painter);
    Staves(painter);
    painter.restore();
    Hoop(painter, kBandTop - kHoopWidth);
    Hoop(painter, kBandBottom);
    Lid(painter);
}

// A four-pointed sparkle of `size` at `centre`.
void Sparkle(QPainter& painter, const QPointF& centre, qreal size) {
    QPainterPath star;
    const qreal w = size * 0.22;
    star.moveTo(centre + QPointF(0, -size));
    star.quadTo(centre + QPointF(w, -w), centre + QPointF(size, 0));
    star.quadTo(centre + QPointF(w, w), centre + QPointF(0, size));
    star.quadTo(centre + QPointF(-w, w), centre + QPointF(-size, 0));
    star.quadTo(centre + QPointF(-w, -w), centre + QPointF(0, -size));
    painter.setPen(QPen(QColor(200, 140, 20), 0.5));
    painter.setBrush(QColor(255, 244, 170));
    painter.drawPath(star);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(centre, size * 0.18, size * 0.18);
}

} // namespace

QImage DrawBarrel(int scale) {
    QImage image = NewImage(QSize(kBankWidth, kBankHeight), scale);
    QPainter painter;
    Begin(painter, image, scale);
    Barrel(painter);
    return image;
}

QImage DrawGlitter(int scale) {
    QImage image = NewImage(QSize(kBankWidth, kBankHeight), scale);
    QPainter painter;
    Begin(painter, image, scale);
    Barrel(painter);
    // A golden shine over the plate where the amount was, and sparkles all round.
    QLinearGradient shine(0, 18, 0, 36);
    shine.setColorAt(0.0, QColor(255, 220, 90, 200));
    shine.setColorAt(1.0, QColor(220, 150, 30, 200));
    painter.setPen(Qt::NoPen);
    painter.setBrush(shine);
    painter.drawPath(Girdle(kBandTop + 0.5, kBandBottom - 0.5));
    const struct {
        QPointF at;
        qreal size;
    } sparkles[] = {{{5, 5}, 4.5},    {{55, 4}, 4},   {{30, 27}, 6.5}, {{15, 25}, 3.5},
                    {{46, 24}, 4},    {{3, 40}, 3.5}, {{57, 38}, 4.5}, {{40, 2.5}, 2.5},
                    {{21, 2.5}, 2.5}, {{50, 45}, 3}};
    for (const auto& s : sparkles) {
        Sparkle(painter, s.at, s.size);
    }
    return image;
}

} // namespace tableart
