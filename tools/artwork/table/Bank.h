// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

// The bank: a wooden barrel bound with iron hoops, with a dark plate across its middle where
// the amount is written in white; and the same barrel glittering.
namespace tableart {

constexpr int kBankWidth = 60;
constexpr int kBankHeight = 49;

QImage DrawBarrel(int scale);
QImage DrawGlitter(int scale);

} // namespace tableart
