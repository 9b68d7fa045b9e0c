// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace platform {

// A font by face name ("Times New Roman", "Arial", "MS Shell Dlg", "Microsoft Sans Serif" are
// mapped to metric-compatible faces by the display layer), height in pixels (negative: the
// characters' height; positive: the cell's, ascent and descent, which is taller) and weight
// (400 normal, 700 bold). A width above 0 narrows or widens the face to that average
// character width in pixels; 0 keeps the face's own.
struct Font {
    std::string face = "Arial";
    int height = 16;
    int weight = 400;
    int width = 0;

    bool operator==(const Font&) const = default;
};

} // namespace platform
