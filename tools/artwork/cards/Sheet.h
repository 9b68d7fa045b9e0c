// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <vector>

// One picture that shows the whole set, for looking the art over.
namespace cardart {

// `oneX` and `twoX` hold the 42 pictures (faces 1 .. 36, backs 37 .. 42) in id order.
QImage ContactSheet(const std::vector<QImage>& oneX, const std::vector<QImage>& twoX);

} // namespace cardart
