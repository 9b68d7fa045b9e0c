// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

// The table library's icon: two cards fanned out and a coin of 10 in front of them; the
// network program's has two linked machines above them.
namespace tableart {

constexpr int kIconSize = 32;

QImage DrawIcon(int scale, bool network = false);

} // namespace tableart
