// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

// The statistics window's close button: green, lettered OK.
namespace tableart {

constexpr int kButtonWidth = 70;
constexpr int kButtonHeight = 25;

QImage DrawOkButton(int scale);

} // namespace tableart
