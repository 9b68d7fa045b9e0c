// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

// Writes the card pictures as a C++ source for the card-face library.
namespace cardart {

// `pngs` holds, for ids 1 .. 42 in order, the 1x and then the 2x PNG file of each picture.
bool WriteSource(const QString& path, const std::vector<QByteArray>& pngs);

} // namespace cardart
