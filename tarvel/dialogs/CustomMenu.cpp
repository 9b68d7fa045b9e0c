// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvel/dialogs/CustomMenu.h"

using platform::Rect;

const platform::Font CCustomMenu::kMenuFont{"Microsoft Sans Serif", -12, 400};

namespace {

// The first max characters of a UTF-8 text.
std::string Cut(const std::string& text, std::size_t max) {
    std::size_t characters = 0;
    for (std::size_t at = 0; at < text.size(); ++at)
        if ((static_cast<unsigned char>(text[at]) & 0xC0) != 0x80 && characters++ == max)
            return text.substr(0, at);
    return text;
}

} // namespace

void CCustomMenu::AppendMenuA(const unsigned& id, const std::string& text,
                              const platform::Color& color, bool enabled) {
    items.push_back(std::make_unique<Item>(Item{color, Cut(text, kMaxTextChars)}));
    entries.push_back({id, items.back().get(), enabled});
}

void CCustomMenu::AppendSeparator() {
    entries.push_back({0, nullptr, true});
}

void CCustomMenu::MeasureItem(MeasureItemStruct* measure) {
    measure->itemWidth = kItemWidth;
    measure->itemHeight = measure->itemData ? kItemHeight : kSeparatorHeight;
}

void CCustomMenu::DrawItemText(platform::DC& dc, Rect& r, const Item& item, platform::Color color) {
    r = r.Offset({kTextIndent, 0});
    dc.SetTextColor(color);
    dc.DrawText(item.itemText, r,
                platform::DT_LEFT | platform::DT_VCENTER | platform::DT_SINGLELINE);
}

void CCustomMenu::DrawItem(DrawItemStruct* draw) {
    platform::DC& dc = *draw->dc;
    const platform::Font oldFont = dc.GetFont();
    dc.SetFont(kMenuFont);
    dc.SetBkTransparent(true);
    Rect r = draw->rcItem;
    const Item* item = draw->itemData;
    const bool disabled = (draw->itemState & ODS_DISABLED) != 0;
    const bool selected = (draw->itemState & ODS_SELECTED) != 0;
    const platform::Color normal = item && !disabled ? item->textColor : kGrayTextColor;

    if (draw->itemAction & ODA_DRAWENTIRE) {
        if (item) {
            dc.FillSolidRect(r, kWindowColor);
            DrawItemText(dc, r, *item, normal);
        } else {
            const int middle = r.top + r.Height() / 2;
            dc.Line({r.left, middle}, {r.right, middle}, platform::Pen{false, kSeparatorColor, 1});
        }
    }
    if (selected && (draw->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) && item && !disabled) {
        dc.FillSolidRect(r, kHighlightColor);
        DrawItemText(dc, r, *item, platform::RGB(255, 255, 255));
    }
    if (!selected && (draw->itemAction & ODA_SELECT) && item) {
        dc.FillSolidRect(r, kWindowColor);
        DrawItemText(dc, r, *item, normal);
    }
    dc.SetFont(oldFont);
}
