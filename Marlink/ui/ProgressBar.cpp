// SPDX-License-Identifier: GPL-3.0-or-later
#include "Marlink/ui/ProgressBar.h"

#include <algorithm>
#include <utility>

namespace {

// Paints the track, its sunken edge and the filled part anew from the current position each time,
// while SetPos only stores the position and asks for a repaint.
constexpr platform::Color kTrack = platform::RGB(230, 230, 230);
constexpr platform::Color kShade = platform::RGB(160, 160, 160);
constexpr platform::Color kLight = platform::RGB(255, 255, 255);
constexpr platform::Color kFill = platform::RGB(6, 176, 37);

} // namespace

void CProgressBar::SetPos(int position) {
    // exchange returns the old position, so setting the same one again causes no repaint.
    if (std::exchange(position_, position) != position)
        Invalidate();
}

void CProgressBar::OnPaint(platform::DC& dc) {
    const platform::Rect client = GetClientRect();
    dc.FillSolidRect(client, kTrack);
    // Sunken: dark above and left, light below and right.
    dc.Line({client.left, client.top}, {client.right, client.top}, {false, kShade, 1});
    dc.Line({client.left, client.top}, {client.left, client.bottom}, {false, kShade, 1});
    dc.Line({client.left, client.bottom - 1}, {client.right, client.bottom - 1},
            {false, kLight, 1});
    dc.Line({client.right - 1, client.top}, {client.right - 1, client.bottom}, {false, kLight, 1});
    const int inner = client.Width() - 2;
    // The position is clamped, so one outside the range shows an empty or a full bar, and a range
    // of 0 never divides. Multiplying first keeps the fraction: 170 pixels wide at 50 of 200 gives
    // 168 * 50 / 200 = 42.
    const int filled = range_ > 0 ? inner * std::clamp(GetPos(), 0, range_) / range_ : 0;
    if (filled > 0)
        dc.FillSolidRect(
            {client.left + 1, client.top + 1, client.left + 1 + filled, client.bottom - 1}, kFill);
}
