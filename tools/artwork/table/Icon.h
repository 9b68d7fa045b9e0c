// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

// The table library's icon: two cards fanned out and a coin of 10 in front of them; the
// network program's has two linked machines above them.
namespace tableart {

constexpr int kIconSize = 32;

// At `scale`, kIconSize * scale pixels wide: 1 and 2 for the library, the desktop's sizes besides.
QImage DrawIcon(qreal scale, bool network = false);

} // namespace tableart
