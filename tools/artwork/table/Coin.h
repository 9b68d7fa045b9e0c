// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tools/artwork/table/Shape.h"

#include <QImage>
#include <QPainter>

// The coins of 10: in the money stacks, seen from above at an angle as short cylinders, and
// the flying coin, seen face on as it turns.
namespace tableart {

// A stack of `coins` coins, each 18 logical pixels across, standing on the point `base` (the middle
// of its lowest edge); `seed` shifts the coins a little, each stack its own way.
void DrawCoinStack(QPainter& painter, const QPointF& base, int coins, unsigned seed);

// The flying coin's frames: 0 face up, 1 tilted, 2 tilted further, 3 edge-on.
constexpr int kCoinFrames = 4;
constexpr int kFlyingCoinSize = 16;

// The rows the frame's elliptic shape spans.
struct Rows {
    int top, bottom;
};
Rows CoinFrameRows(int frame);

// The frame at `scale`, opaque exactly inside `shape`.
QImage DrawFlyingCoin(int frame, int scale, const std::vector<Box>& shape);

} // namespace tableart
