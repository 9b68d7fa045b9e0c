// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Marlink/ui/MyEdit.h"
#include "platform/core/Font.h"
#include "platform/core/Rect.h"
#include "platform/core/Wnd.h"

#include <array>
#include <string>

// The chat board in the bottom-right corner of the table: a row for each other player (seats
// 2 to 4) with his name and what he is typing now, and below them the local player's input
// line. Its size follows the view's width (three size classes) and the number of players in
// the session. GUI thread only.
class CChatTablo : public platform::Wnd {
public:
    static constexpr int kRows = 3;
    static constexpr const char* kPlaceholderName = "Игрок";
    // The input line's background.
    static constexpr platform::Color kInputBackground = platform::RGB(210, 240, 210);
    // The board lies this far from the view's bottom-right corner.
    static constexpr int kCornerGap = 2;

    CChatTablo();

    // A hidden or shown child of view, with its input line, whose changes go to view.
    bool Create(platform::Wnd* view, bool visible);
    // index: seat - 1, 1 to 3.
    void SetPlayerName(int index, const std::string& name);
    void SetLine(int index, const std::string& text);
    // The size class of a view `width` pixels wide: 1, 2 or 3.
    static int SizeClassOf(int width);
    // The font, width and rows of the class, and the rows of `players` in the session.
    void SetSize(int sizeClass, int players);
    void ShowBoard(bool visible);

    void OnPaint(platform::DC& dc) override;

    platform::Rect frame;
    platform::Font font;
    CMyEdit input;
    int sizeClass = 1;
    std::array<std::string, 4> names;
    std::array<std::string, 4> lines;
    // The bottom of rows 1 to 3 in pixels; 0: the row is not used.
    std::array<int, kRows> rowBottom{};

private:
    int NameColumnWidth() const;
    platform::Rect NameRect(int row) const;
    platform::Rect LineRect(int row) const;
};
