// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/core/Point.h"
#include "platform/core/Size.h"

#include <algorithm>

namespace platform {

// A rectangle whose right and bottom edges are exclusive: (0, 0, 71, 96) is 71 x 96 pixels.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    static constexpr Rect FromPosSize(Point p, Size s) {
        return {p.x, p.y, p.x + s.cx, p.y + s.cy};
    }

    constexpr bool operator==(const Rect&) const = default;
    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    constexpr Point TopLeft() const { return {left, top}; }
    constexpr Size GetSize() const { return {Width(), Height()}; }
    constexpr bool IsRectEmpty() const { return right <= left || bottom <= top; }
    constexpr bool PtInRect(Point p) const {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
    constexpr Rect Offset(Point d) const {
        return {left + d.x, top + d.y, right + d.x, bottom + d.y};
    }
    constexpr Rect Intersect(const Rect& o) const {
        Rect r{std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
               std::min(bottom, o.bottom)};
        return r.IsRectEmpty() ? Rect{} : r;
    }
};

} // namespace platform
