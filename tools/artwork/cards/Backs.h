// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

// The six card backs: a white margin round a coloured, patterned field.
namespace cardart {

constexpr int kBackCount = 6;

// Back `shirt` (0 .. 5) at `scale` (1 or 2).
QImage DrawBack(int shirt, int scale);

} // namespace cardart
