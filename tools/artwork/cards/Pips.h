// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPainter>

// The middle of the number cards and the ace.
namespace cardart {

// Six to ten in their classic arrangements; pips below the middle are upside down.
void DrawPipLayout(QPainter& painter, int suit, int rank);
// One large pip in the middle of the card.
void DrawAce(QPainter& painter, int suit);

} // namespace cardart
