// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/artwork/cards/Pips.h"

#include "tools/artwork/cards/Canvas.h"
#include "tools/artwork/cards/Suits.h"

#include <vector>

namespace cardart {

namespace {

constexpr qreal kPipHeight = 12.0;
constexpr qreal kAceHeight = 34.0;
// Columns and the rows of the four-row layouts, symmetric about the card centre.
constexpr qreal kLeft = 22.5;
constexpr qreal kMiddle = kCardWidth / 2.0;
constexpr qreal kRight = kCardWidth - kLeft;
constexpr qreal kTop = 17.0;
constexpr qreal kBottom = kCardHeight - kTop;
constexpr qreal kRowStep = (kBottom - kTop) / 3;

std::vector<QPointF> Columns(const std::vector<qreal>& rows) {
    std::vector<QPointF> pips;
    for (qreal y : rows) {
        pips.emplace_back(kLeft, y);
        pips.emplace_back(kRight, y);
    }
    return pips;
}

std::vector<QPointF> Layout(int rank) {
    const qreal centre = kCardHeight / 2.0;
    const std::vector<qreal> threeRows{kTop, centre, kBottom};
    const std::vector<qreal> fourRows{kTop, kTop + kRowStep, kBottom - kRowStep, kBottom};
    std::vector<QPointF> pips = Columns(rank <= 3 ? threeRows : fourRows);
    const qreal upper = (kTop + centre) / 2;
    const qreal upperTen = kTop + kRowStep / 2;
    switch (rank) {
    case 2: // seven
        pips.emplace_back(kMiddle, upper);
        break;
    case 3: // eight
        pips.emplace_back(kMiddle, upper);
        pips.emplace_back(kMiddle, kCardHeight - upper);
        break;
    case 4: // nine
        pips.emplace_back(kMiddle, centre);
        break;
    case 5: // ten
        pips.emplace_back(kMiddle, upperTen);
        pips.emplace_back(kMiddle, kCardHeight - upperTen);
        break;
    default: // six
        break;
    }
    return pips;
}

} // namespace

void DrawPipLayout(QPainter& painter, int suit, int rank) {
    for (QPointF centre : Layout(rank)) {
        DrawPip(painter, suit, centre, kPipHeight, centre.y() > kCardHeight / 2.0);
    }
}

void DrawAce(QPainter& painter, int suit) {
    DrawPip(painter, suit, kCardCentre, kAceHeight);
}

} // namespace cardart
