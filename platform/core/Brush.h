// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/core/Bitmap.h"
#include "platform/core/Color.h"

namespace platform {

// What fills a shape: nothing, one colour, or a bitmap repeated from the surface's origin.
struct Brush {
    enum class Kind { Null, Solid, Pattern };
    Kind kind = Kind::Null;
    Color color;
    Bitmap pattern;

    static Brush Solid(Color c) { return {Kind::Solid, c, {}}; }
    static Brush Pattern(Bitmap b) { return {Kind::Pattern, {}, std::move(b)}; }
};

// What outlines a shape: nothing, or a line of a colour and width in pixels.
struct Pen {
    bool null = false;
    Color color;
    int width = 1;

    static Pen None() { return {true, {}, 0}; }
};

} // namespace platform
