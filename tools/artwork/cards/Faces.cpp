// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/artwork/cards/Faces.h"

#include "tools/artwork/cards/Canvas.h"
#include "tools/artwork/cards/Courts.h"
#include "tools/artwork/cards/Pips.h"
#include "tools/artwork/cards/Suits.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainterPath>
#include <QString>
#include <vector>

namespace cardart {

namespace {

const QColor kIvory(0xfe, 0xfc, 0xf4);
const QColor kBorder(0x8a, 0x86, 0x7c);

// Where the index column sits: centred on kIndexX, starting kIndexTop below the card's top.
constexpr qreal kIndexX = 8.0;
constexpr qreal kIndexTop = 4.0;
constexpr qreal kIndexPixels = 14.0;
constexpr qreal kIndexPipHeight = 8.0;

QString RankText(int rank) {
    static const char16_t* const texts[] = {u"6", u"7", u"8", u"9", u"10", u"В", u"Д", u"К", u"Т"};
    return QString::fromUtf16(texts[rank - 1]);
}

QFont IndexFont() {
    QFont font("Liberation Sans");
    font.setPixelSize(kIndexPixels);
    font.setBold(true);
    return font;
}

// Lays the characters out by their ink, kInkGap apart, centred on kIndexX with their tops on
// kIndexTop, and squeezes them sideways into the column when they are wider ("10").
// Returns the baseline.
qreal DrawRankText(QPainter& painter, const QString& text) {
    constexpr qreal kInkGap = 0.8;
    constexpr qreal kColumnWidth = 10.0;
    const QFont font = IndexFont();
    const QFontMetricsF metrics(font);
    std::vector<QRectF> inks;
    qreal width = -kInkGap;
    for (QChar c : text) {
        inks.push_back(metrics.tightBoundingRect(c));
        width += inks.back().width() + kInkGap;
    }
    const qreal baseline = kIndexTop + metrics.capHeight();
    painter.save();
    painter.translate(kIndexX, 0);
    const bool squeezed = width > kColumnWidth;
    if (squeezed) {
        painter.scale(kColumnWidth / width, 1);
    }
    // As outlines: hinted glyphs would lose weight when squeezed, and outlines can be thickened.
    QPainterPath outline;
    qreal x = -width / 2;
    for (qsizetype i = 0; i < text.size(); ++i) {
        outline.addText(QPointF(x - inks[i].left(), baseline), font, QString(text[i]));
        x += inks[i].width() + kInkGap;
    }
    const QColor ink = painter.pen().color();
    painter.fillPath(outline, ink);
    if (squeezed) {
        // Squeezing thins the upright strokes; a hairline round the outline makes up for it.
        painter.strokePath(outline, QPen(ink, 0.7));
    }
    painter.restore();
    return baseline;
}

void DrawIndex(QPainter& painter, int suit, int rank) {
    painter.setPen(SuitColour(suit));
    const qreal baseline = DrawRankText(painter, RankText(rank));
    const QPointF pipCentre(kIndexX, baseline + 4 + kIndexPipHeight / 2);
    DrawPip(painter, suit, pipCentre, kIndexPipHeight);
}

} // namespace

QImage DrawFace(int suit, int rank, int scale) {
    QImage image = NewCardImage(scale);
    QPainter painter;
    BeginCard(painter, image, scale);
    DrawCardGround(painter, kIvory, kBorder);
    if (rank == kAce) {
        DrawAce(painter, suit);
    } else if (rank >= kJack) {
        DrawCourt(painter, suit, rank);
    } else {
        DrawPipLayout(painter, suit, rank);
    }
    DrawBothEnds(painter, [&](QPainter& end) { DrawIndex(end, suit, rank); });
    return image;
}

} // namespace cardart
