// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPainter>

// A money bag: a canvas sack tied at the neck, with the rouble sign on it.
namespace tableart {

// A bag standing on `base` (the middle of its bottom), 26 x 30 logical pixels times `size`;
// `seed` turns it a little.
void DrawBag(QPainter& painter, const QPointF& base, qreal size, unsigned seed);

} // namespace tableart
