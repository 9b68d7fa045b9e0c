// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/core/Color.h"
#include "platform/core/DC.h"
#include "platform/core/Font.h"
#include "platform/core/Point.h"
#include "platform/core/Rect.h"
#include "platform/core/Wnd.h"

#include <memory>
#include <string>
#include <vector>

// A pop-up menu whose items the library draws itself: each item has its own text colour, the
// highlighted one is white on blue, separators are thin grey lines. The window that shows it
// hands its measure and draw requests to MeasureItem and DrawItem.
class CCustomMenu {
public:
    // What an owner-drawn item is asked to draw, and in which state it is.
    enum : unsigned { ODA_DRAWENTIRE = 0x1, ODA_SELECT = 0x2 };
    enum : unsigned { ODS_SELECTED = 0x1, ODS_DISABLED = 0x4 };

    static constexpr std::size_t kMaxTextChars = 127;
    static constexpr int kItemWidth = 90;
    static constexpr int kItemHeight = 20;
    static constexpr int kSeparatorHeight = 5;
    static constexpr int kTextIndent = 11;
    static const platform::Font kMenuFont;
    // The desktop's window and grey-text colours in its standard scheme.
    static constexpr platform::Color kWindowColor = platform::RGB(255, 255, 255);
    static constexpr platform::Color kGrayTextColor = platform::RGB(128, 128, 128);
    static constexpr platform::Color kHighlightColor = platform::RGB(0, 0, 255);
    static constexpr platform::Color kSeparatorColor = platform::RGB(150, 150, 150);

    // An item's own record; separators have none.
    struct Item {
        platform::Color textColor;
        std::string itemText;
    };
    // One line of the menu as the platform keeps it: a command and its record, or a
    // separator (no record).
    struct Entry {
        unsigned id = 0;
        const Item* item = nullptr;
        bool enabled = true;
    };
    struct MeasureItemStruct {
        const Item* itemData = nullptr;
        int itemWidth = 0;
        int itemHeight = 0;
    };
    struct DrawItemStruct {
        unsigned itemAction = ODA_DRAWENTIRE;
        unsigned itemState = 0;
        platform::DC* dc = nullptr;
        platform::Rect rcItem;
        const Item* itemData = nullptr;
    };

    CCustomMenu() = default;
    virtual ~CCustomMenu() = default;
    CCustomMenu(const CCustomMenu&) = delete;
    CCustomMenu& operator=(const CCustomMenu&) = delete;

    // Texts longer than 127 characters are cut to 127.
    void AppendMenuA(const unsigned& id, const std::string& text, const platform::Color& color,
                     bool enabled);
    void AppendSeparator();
    virtual void MeasureItem(MeasureItemStruct* measure);
    virtual void DrawItem(DrawItemStruct* draw);

    // Shows the menu at a point of the screen for owner and returns the command chosen, or 0
    // when none was; on the display's thread. The build without a display chooses none.
    unsigned TrackPopupMenu(platform::Point screen, platform::Wnd* owner);

    const std::vector<Entry>& Entries() const { return entries; }

    std::vector<std::unique_ptr<Item>> items;

private:
    // Draws the item's text in r moved right by the indent, which r keeps.
    static void DrawItemText(platform::DC& dc, platform::Rect& r, const Item& item,
                             platform::Color color);

    std::vector<Entry> entries;
};
