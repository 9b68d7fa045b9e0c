// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPainter>

// Jack, queen and king: a half-length figure in a framed panel, mirrored top to bottom.
namespace cardart {

void DrawCourt(QPainter& painter, int suit, int rank);

} // namespace cardart
