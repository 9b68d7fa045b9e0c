// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <ostream>
#include <span>
#include <string_view>

// What the generators share when they turn their output into C++ sources.
namespace artwork {

// Writes `bytes` as the definition of a constant byte array called `name`, 24 to a line.
void WriteCArray(std::ostream& out, std::string_view name, std::span<const unsigned char> bytes);

} // namespace artwork
