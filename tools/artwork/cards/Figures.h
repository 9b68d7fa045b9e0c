// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPainter>
#include <QRectF>

// The upper half of a court figure: head, headgear, robe and what the figure holds.
namespace cardart {

// Draws the figure of `rank` (jack, queen or king) of `suit` from the waist up into `half`.
void DrawFigure(QPainter& painter, int suit, int rank, const QRectF& half);

} // namespace cardart
