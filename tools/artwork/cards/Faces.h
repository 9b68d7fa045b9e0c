// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

// Card faces: ivory ground, border, the corner indices, and the picture for the rank.
namespace cardart {

constexpr int kSix = 1;
constexpr int kTen = 5;
constexpr int kJack = 6;
constexpr int kQueen = 7;
constexpr int kKing = 8;
constexpr int kAce = 9;

// The face of `rank` (1 six .. 9 ace) of `suit` (1 .. 4) at `scale` (1 or 2).
QImage DrawFace(int suit, int rank, int scale);

} // namespace cardart
