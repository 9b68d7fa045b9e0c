// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/core/Rect.h"

#include <vector>

namespace platform {

// A window shape: the union of rectangles in the window's own coordinates. A region with
// no rectangles shows nothing of its window.
class Region {
public:
    Region() = default;
    explicit Region(std::vector<Rect> rects);

    // A rectangle with corners rounded by an ellipse of ellipseW x ellipseH.
    static Region RoundRect(const Rect& r, int ellipseW, int ellipseH);

    const std::vector<Rect>& Rects() const { return rects_; }
    bool IsEmpty() const { return rects_.empty(); }
    bool Contains(Point p) const;
    Rect Bounds() const;
    bool operator==(const Region&) const = default;

private:
    std::vector<Rect> rects_;
};

} // namespace platform
