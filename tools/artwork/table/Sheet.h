// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tools/artwork/table/Art.h"

#include <QImage>
#include <vector>

// One picture that shows the whole set, for looking the art over: every picture at 1x and
// 2x with its id, the bank with amounts written on it, the coin enlarged, the toolbar strip
// on a toolbar's face, and each pattern tiled three by three so that a seam would show.
namespace tableart {

QImage ContactSheet(const std::vector<Art>& all);

} // namespace tableart
