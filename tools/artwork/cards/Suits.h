// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QPainter>
#include <QPainterPath>

// The four suits as vector shapes. The codes are the card-face library's: suit 1 spades,
// 2 hearts, 3 clubs, 4 diamonds, so that neighbouring suit rows on the table alternate colour.
namespace cardart {

constexpr int kSpades = 1;
constexpr int kHearts = 2;
constexpr int kClubs = 3;
constexpr int kDiamonds = 4;

bool IsRedSuit(int suit);
// The ink of the suit's pips and indices.
QColor SuitColour(int suit);
// The suit symbol in a box one unit high, centred on the origin, pointing up.
QPainterPath SuitShape(int suit);
// One pip of `height` logical pixels centred on `centre`; upside down for the lower half.
void DrawPip(QPainter& painter, int suit, QPointF centre, qreal height, bool upsideDown = false);

} // namespace cardart
