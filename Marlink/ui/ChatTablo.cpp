// SPDX-License-Identifier: GPL-3.0-or-later
#include "Marlink/ui/ChatTablo.h"

#include <algorithm>

namespace {

// Lays out and paints the chat board. SetSize picks the font and widths by size class and the row
// bottoms by player count, keeps them in the board's members and moves the input line below the
// last used row. NameRect and LineRect derive each cell from those members, for painting as well
// as for repainting a single changed text. Names and lines are kept whatever the layout, so a row
// that comes into use later shows what was set before.
constexpr platform::Color kBoard = platform::RGB(0, 80, 0);
constexpr platform::Color kOutline = platform::RGB(255, 255, 255);
constexpr platform::Color kNameColour = platform::RGB(255, 255, 100);
constexpr platform::Color kLineColour = platform::RGB(255, 255, 255);
constexpr int kRowStep = 15;
constexpr int kNameLeft = 4;
constexpr int kLineGap = 2;
constexpr int kInputMargin = 5;
constexpr int kInputHeight = 20;
// Before any row: where the input line sits.
constexpr int kFirstRowBottom = 20;

// By size class 1, 2, 3.
constexpr int kFontHeights[] = {-10, -12, -14};
constexpr int kWidths[] = {205, 265, 320};
constexpr int kNameWidths[] = {45, 70, 80};

// A bottom of 0 marks a row that is not used; NameRect and LineRect turn it into an empty
// rectangle.
struct Rows {
    int height;
    std::array<int, CChatTablo::kRows> bottoms;
};

// By the players in the session; any other number has no rows.
Rows RowsFor(int players) {
    // The height leaves room for the input line, 20 pixels high, under the last row: with 3
    // players the line takes 35 to 55 of 60, with 4 it takes 50 to 70 of 73.
    switch (players) {
    case 2:
        return {45, {20, 0, 0}};
    case 3:
        return {60, {20, 35, 0}};
    case 4:
        return {73, {20, 35, 50}};
    default:
        return {0, {0, 0, 0}};
    }
}

// Clamping keeps the three-entry tables from being read outside their bounds: class 0 gives index
// 0, class 7 gives index 2.
int ClassIndex(int sizeClass) {
    return std::clamp(sizeClass, 1, 3) - 1;
}

} // namespace

CChatTablo::CChatTablo() {
    // Rows count from 1, so entry 0 of names and lines stays unused.
    for (int index = 1; index <= kRows; ++index)
        names[static_cast<std::size_t>(index)] = kPlaceholderName;
}

bool CChatTablo::Create(platform::Wnd* view, bool visible) {
    if (!CreateWnd(view, frame, visible))
        return false;
    const int width = frame.Width();
    // The frame may still have no width here. For 0 the right edge is max(5, -5) = 5, an empty
    // line rather than a reversed one; SetSize gives it its real place.
    if (!input.Create(this, {kInputMargin, 50, std::max(kInputMargin, width - kInputMargin), 70},
                      view))
        return false;
    input.SetBackground(kInputBackground);
    return true;
}

void CChatTablo::SetPlayerName(int index, const std::string& name) {
    if (index < 1 || index > kRows)
        return;
    names[static_cast<std::size_t>(index)] = name;
    InvalidateRect(NameRect(index));
}

void CChatTablo::SetLine(int index, const std::string& text) {
    if (index < 1 || index > kRows)
        return;
    lines[static_cast<std::size_t>(index)] = text;
    InvalidateRect(LineRect(index));
}

int CChatTablo::SizeClassOf(int width) {
    // Both limits belong to the smaller class: 890 is class 1, 891 to 1120 class 2, 1121 and more
    // class 3.
    return width <= 890 ? 1 : width <= 1120 ? 2 : 3;
}

void CChatTablo::SetSize(int newClass, int players) {
    const int k = ClassIndex(newClass);
    font = {"Microsoft Sans Serif", kFontHeights[k], 500};
    input.SetFontFrom(font);
    const Rows rows = RowsFor(players);
    rowBottom = rows.bottoms;
    frame = {0, 0, kWidths[k], rows.height};
    // Qualified because this class's own SetSize hides the base's.
    platform::Wnd::SetSize(frame.GetSize());
    // The search from the back finds the lowest used row: {20, 35, 0} gives 35. Without rows the
    // line goes to kFirstRowBottom.
    const auto last = std::find_if(rowBottom.rbegin(), rowBottom.rend(), [](int b) { return b; });
    const int inputTop = last == rowBottom.rend() ? kFirstRowBottom : *last;
    input.MoveWindow({kInputMargin, inputTop, frame.right - kInputMargin, inputTop + kInputHeight});
    // The clamped class is stored; NameColumnWidth reads it for each later cell.
    sizeClass = k + 1;
    Invalidate();
}

void CChatTablo::ShowBoard(bool visible) {
    if (IsWindow())
        ShowWindow(visible);
}

int CChatTablo::NameColumnWidth() const {
    return kNameWidths[ClassIndex(sizeClass)];
}

// Empty for a row that is not used.
platform::Rect CChatTablo::NameRect(int row) const {
    // Rows start 15 pixels apart but are 20 high, so neighbours overlap by 5: row 1 spans 0 to 20,
    // row 2 spans 15 to 35. An unused row 2 would span 15 to 0, which is empty.
    const platform::Rect r{kNameLeft, kRowStep * (row - 1), NameColumnWidth(),
                           rowBottom[static_cast<std::size_t>(row - 1)]};
    return r.IsRectEmpty() ? platform::Rect{} : r;
}

platform::Rect CChatTablo::LineRect(int row) const {
    const platform::Rect r{NameColumnWidth() + kLineGap, kRowStep * (row - 1), frame.right,
                           rowBottom[static_cast<std::size_t>(row - 1)]};
    return r.IsRectEmpty() ? platform::Rect{} : r;
}

void CChatTablo::OnPaint(platform::DC& dc) {
    dc.Rectangle(frame, {false, kOutline, 1}, platform::Brush::Solid(kBoard));
    const platform::Font oldFont = dc.GetFont();
    const platform::Color oldColour = dc.GetTextColor();
    dc.SetBkTransparent(true);
    dc.SetFont(font);
    for (int row = 1; row <= kRows; ++row) {
        const auto index = static_cast<std::size_t>(row);
        if (platform::Rect r = NameRect(row); !r.IsRectEmpty()) {
            dc.SetTextColor(kNameColour);
            dc.DrawText(names[index], r, platform::DT_SINGLELINE | platform::DT_LEFT);
        }
        if (platform::Rect r = LineRect(row); !r.IsRectEmpty()) {
            dc.SetTextColor(kLineColour);
            dc.DrawText(lines[index], r, platform::DT_SINGLELINE | platform::DT_LEFT);
        }
    }
    // The context goes back to its caller with the font and text colour it came with.
    dc.SetFont(oldFont);
    dc.SetTextColor(oldColour);
}
