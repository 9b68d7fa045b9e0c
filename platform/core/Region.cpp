// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/Region.h"

#include <cmath>

namespace platform {

Region::Region(std::vector<Rect> rects) {
    for (const Rect& r : rects)
        if (!r.IsRectEmpty())
            rects_.push_back(r);
}

Region Region::RoundRect(const Rect& r, int ellipseW, int ellipseH) {
    double rx = ellipseW / 2.0;
    double ry = ellipseH / 2.0;
    // Horizontal inset of each pixel row, measured at the row's centre on the corner ellipse.
    auto inset = [&](int row) {
        double fromEdge = std::min(row - r.top, r.bottom - 1 - row) + 0.5;
        if (ry <= 0 || fromEdge >= ry)
            return 0;
        double dy = (ry - fromEdge) / ry;
        return static_cast<int>(std::lround(rx - rx * std::sqrt(1.0 - dy * dy)));
    };
    std::vector<Rect> rects;
    for (int y = r.top; y < r.bottom; ++y) {
        int d = inset(y);
        if (!rects.empty() && rects.back().left == r.left + d && rects.back().bottom == y)
            rects.back().bottom = y + 1;
        else
            rects.push_back({r.left + d, y, r.right - d, y + 1});
    }
    return Region(std::move(rects));
}

bool Region::Contains(Point p) const {
    for (const Rect& r : rects_)
        if (r.PtInRect(p))
            return true;
    return false;
}

Rect Region::Bounds() const {
    if (rects_.empty())
        return {};
    Rect b = rects_.front();
    for (const Rect& r : rects_)
        b = {std::min(b.left, r.left), std::min(b.top, r.top), std::max(b.right, r.right),
             std::max(b.bottom, r.bottom)};
    return b;
}

} // namespace platform
