// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace platform {

// A point in a window's client coordinates (origin top-left, y grows downwards).
struct Point {
    int x = 0;
    int y = 0;

    constexpr bool operator==(const Point&) const = default;
    constexpr Point operator+(const Point& o) const { return {x + o.x, y + o.y}; }
    constexpr Point operator-(const Point& o) const { return {x - o.x, y - o.y}; }
};

} // namespace platform
