// SPDX-License-Identifier: GPL-3.0-or-later
// The table's painting: the view's background, the table in its seven styles, the players'
// labels.
#include "platform/core/Desktop.h"
#include "tarvel/resources/ResourceIds.h"
#include "tarvel/resources/Resources.h"
#include "tarvel/table/Decoration.h"

#include <iterator>

using platform::Rect;

namespace {

constexpr platform::Color kSlotColor = platform::RGB(160, 220, 160);
constexpr platform::Color kPictureFrame = platform::RGB(255, 255, 0);
constexpr platform::Size kCorner{6, 6};
// "Times New Roman" of 30 points on a screen of 96 dots per inch.
const platform::Font kRankFont{"Times New Roman", -40, 400};
constexpr const char* kRankNames[] = {"6", "7", "8", "9", "10", "В", "Д", "К", "Т"};

} // namespace

void CDecoration::SetDC(platform::DC& dc) {
    // The picture covers the table: the background is not painted under it.
    if (numberTable == kUserPicture)
        dc.ExcludeClipRect(GetTableRect());
    SetBGGame(dc, numberBG);
    SetTableGame(dc, numberTable);
    for (int seat = 1; seat <= SeatCount(); ++seat)
        Player(seat).SetDC(dc);
}

// The brush was chosen with the background: the choice is not needed to fill.
void CDecoration::SetBGGame(platform::DC& dc, int /*choice*/) {
    const Rect client = ClientRect();
    dc.FillRect({client.left - 1, client.top - 1, client.right + 1, client.bottom + 1},
                backgroundBrush);
}

void CDecoration::SetTableGame(platform::DC& dc, int choice) {
    switch (choice) {
    case 2:
    case 3:
        PaintSlots(dc, choice == 3);
        break;
    case 4:
    case 5:
    case 6:
        PaintCloth(dc, choice - 4);
        break;
    case kUserPicture:
        PaintPicture(dc);
        break;
    default:
        break;
    }
}

bool CDecoration::SetBackground(int choice) {
    const bool shown = choice == numberBG && backgroundBrush.kind != platform::Brush::Kind::Null;
    if (choice < 1 || choice > static_cast<int>(std::size(kBackgrounds)) || shown)
        return false;
    numberBG = choice;
    backgroundBrush =
        platform::Brush::Pattern(platform::LoadBitmap(TarvelResources(), kBackgrounds[choice - 1]));
    return true;
}

Rect CDecoration::GetTableRect() const {
    const platform::Point first = GetTableCardsPos(1, 1);
    const platform::Point last = GetTableCardsPos(4, 9);
    return {first.x, first.y, last.x + tableCardWidth, last.y + tableCardHeight};
}

// One pixel up and left of the slot, two beyond its card on the right and at the bottom.
Rect CDecoration::SlotRect(int suit, int rank) const {
    const platform::Point p = GetTableCardsPos(suit, rank);
    return {p.x - 1, p.y - 1, p.x + tableCardWidth + 2, p.y + tableCardHeight + 2};
}

Rect CDecoration::ClientRect() const {
    return view ? view->GetClientRect() : Rect{0, 0, clientWidth, clientHeight};
}

void CDecoration::PaintSlots(platform::DC& dc, bool ranks) const {
    const platform::Pen pen{false, kSlotColor, 1};
    const platform::Font font = dc.GetFont();
    const platform::Color color = dc.GetTextColor();
    const bool transparent = dc.GetBkTransparent();
    dc.SetFont(kRankFont);
    dc.SetTextColor(kSlotColor);
    dc.SetBkTransparent(true);
    for (int suit = 1; suit <= 4; ++suit) {
        for (int rank = 1; rank <= 9; ++rank) {
            Rect slot = SlotRect(suit, rank);
            dc.RoundRect(slot, kCorner, pen, platform::Brush{});
            if (ranks)
                dc.DrawText(kRankNames[rank - 1], slot,
                            platform::DT_CENTER | platform::DT_VCENTER | platform::DT_SINGLELINE);
        }
    }
    dc.SetFont(font);
    dc.SetTextColor(color);
    dc.SetBkTransparent(transparent);
}

// Outlined with the surface's default pen, black, which sets the cloth off the background.
void CDecoration::PaintCloth(platform::DC& dc, int cloth) const {
    dc.RoundRect(GetTableRect(), kCorner, platform::Pen{false, platform::RGB(0, 0, 0), 1},
                 platform::Brush::Pattern(cloths[static_cast<std::size_t>(cloth)]));
}

void CDecoration::PaintPicture(platform::DC& dc) {
    dc.ResetClip();
    const Rect table = GetTableRect();
    if (platform::FAILED(tableImage.DrawImage(dc, table))) {
        // Nothing to show: the next paint shows no table at all.
        numberTable = kNoTable;
        if (view)
            view->Invalidate();
        return;
    }
    dc.FrameRect(table, kPictureFrame);
}
