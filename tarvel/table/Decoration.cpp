// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvel/table/Decoration.h"

#include "platform/core/Desktop.h"
#include "tarvel/dialogs/BoxAnswer.h"
#include "tarvel/resources/ResourceIds.h"
#include "tarvel/resources/Resources.h"

#include <algorithm>

namespace {
constexpr int kAce = 9;
constexpr int kNine = 4;
// A hand's band starts this far from its seat's anchor (horizontal hands) or from seat 2's
// anchor (vertical hands).
constexpr int kHandMarginX = 80;
constexpr int kHandMarginY = 140;
// The bank's corner, from the bottom-left corner of the view.
constexpr int kBankLeft = 10;
constexpr int kBankRise = 54;
} // namespace

CDecoration::~CDecoration() {
    messageWindow.reset();
    sheet.reset();
}

void CDecoration::InitDecoration(platform::Wnd* parentView, bool network) {
    if (!parentView || view)
        return;
    view = parentView;
    if (numberPlayers == 0)
        platform::MessageBox(
            view, "Инициализация количества игроков должна быть перед CDecoration::SetParent", "",
            platform::MB_OK);
    for (CPlayer& p : players)
        p.SetParent(view);
    coin.InitMoney(view);
    for (int seat = 1; seat <= SeatCount(); ++seat)
        Player(seat).Show(true);
    pack.InitPack36(view);
    // The dialog belongs to the view from now on; it has shown nothing yet.
    nameDlg = CNameDlg(view);
    nameDlg.namesLocked = network ? 1 : 0;
    sheet = std::make_unique<CAdjustment>("", view);
    sheet->pagePublicSetting.networkMode = network;
    sheet->Create();
    // Both pages and their controls exist before the user first opens the sheet.
    sheet->SetActivePage(1);
    sheet->SetActivePage(0);
    bank.InitBankGame(view);
    messageWindow = std::make_unique<CMessageBox>(view);
    messageLine.InitText(view);
    messageLine.SetColorText(platform::RGB(255, 255, 255));
    messageLine.SetFontText(-20, "Times New Roman", 400);
    messageLine.SetShade(true);
    messageLine.ShowText(true);
    for (std::size_t k = 0; k < cloths.size(); ++k)
        cloths[k] = platform::LoadBitmap(TarvelResources(), kClothGreen + static_cast<unsigned>(k));
    // Until the settings are read the view shows the first background.
    SetBackground(numberBG);
}

void CDecoration::SetSound(bool on) {
    pack.animations.staticSound = on;
    coin.staticSound = on;
}

void CDecoration::StopAnimations(bool stop) {
    pack.animations.staticStopProcess = stop;
    coin.staticStopProcess = stop;
    bank.staticStopProcess = stop;
}

bool CDecoration::IsAnimating() const {
    return pack.animations.staticCountProcess != 0 || coin.staticCountProcess != 0 ||
           bank.staticCountProcess != 0;
}

void CDecoration::OnSize(int cx, int cy) {
    clientWidth = cx;
    clientHeight = cy;
    if (cx < 740 || cy < 530) {
        tableCardWidth = 50;
        tableCardHeight = 63;
    } else if (cx < 840 || cy < 590) {
        tableCardWidth = 60;
        tableCardHeight = 81;
    } else {
        tableCardWidth = CCard::kWidth;
        tableCardHeight = CCard::kHeight;
    }
    SetTableCoordinate();
    PlaceSeats(cx, cy);
    for (int seat = 1; seat <= SeatCount(); ++seat)
        RightPlayerCards(seat);
    bankPos = {kBankLeft, cy - kBankRise};
    bank.SetPos(bankPos.x, bankPos.y);
}

void CDecoration::PlaceSeats(int cx, int cy) {
    // The integer half less a product taken in double precision, truncated toward zero.
    const int halfX = cx / 2;
    const int halfY = cy / 2;
    const int xb = static_cast<int>(halfX - cx * (5.0 / 19.0));
    const int ys = static_cast<int>(halfY - cy * (10.0 / 23.0));
    Player(1).SetPos({xb, cy - 96});
    switch (SeatCount()) {
    case 2:
        Player(2).SetPos({xb, 2});
        break;
    case 3:
        Player(2).SetPos({55, ys});
        Player(3).SetPos({cx - 55, ys});
        break;
    case 4:
        Player(3).SetPos({cx / 2 - cx / 4, 2});
        Player(2).SetPos({55, ys});
        Player(4).SetPos({cx - 55, ys});
        break;
    default:
        break;
    }
}

void CDecoration::SetTableCoordinate() {
    const int w = tableCardWidth;
    const int h = tableCardHeight;
    for (int s = 1; s <= 4; ++s) {
        const int gap = s <= 2 ? -12 : 12;
        for (int r = 1; r <= 9; ++r) {
            tableSlots[(s - 1) * 9 + (r - 1)] = {clientWidth / 2 - w / 2 + (r - 5) * (w + 4),
                                                 clientHeight / 2 - 2 * h - 8 + (s - 1) * (h + 4) +
                                                     gap};
        }
    }
    for (int i = 0; i < pack.GetNumberCardsInPack(); ++i) {
        CCard* card = pack.GetCard(i);
        if (card->state != CCard::kOnTable)
            continue;
        card->SetCardPos(GetTableCardsPos(card->suit, card->rank));
        card->SetSize({w, h});
        // Hand cards and moving cards pass above the table.
        card->SendToBottom();
        card->ResetCardSize(w, h);
    }
}

platform::Point CDecoration::GetTableCardsPos(int suit, int rank) const {
    if (suit < 1 || suit > 4 || rank < 1 || rank > 9)
        return {0, 0};
    const int slot = (suit - 1) * 9 + (rank - 1);
    return tableSlots[static_cast<std::size_t>(slot)];
}

platform::Size CDecoration::GetTableCardSize() const {
    return {tableCardWidth, tableCardHeight};
}

int CDecoration::SeatCount() const {
    return std::clamp(numberPlayers, 0, kMaxPlayers);
}

CDecoration::Side CDecoration::SeatSide(int seat) const {
    if (seat == 1)
        return Side::Bottom;
    switch (SeatCount()) {
    case 2:
        return Side::Top;
    case 3:
        return seat == 2 ? Side::Left : Side::Right;
    default:
        return seat == 2 ? Side::Left : seat == 3 ? Side::Top : Side::Right;
    }
}

platform::Point CDecoration::GetPlayersCardPos(int seat, int count, int index) const {
    if (count <= 0)
        return {0, 0};
    if (numberPlayers < 1) {
        platform::MessageBox(view, "Ошибка - количество игроков меньше 1!", "", platform::MB_OK);
        return {100, 100};
    }
    if (!HasPlace(seat))
        return {0, 0};
    const int x0 = Player(seat).GetPos().x + kHandMarginX;
    const int y0 = Player(2).GetPos().y + kHandMarginY;
    const int stepX = (clientWidth - 2 * x0) / count;
    const int stepY = (clientHeight - 2 * y0) / count;
    // Each card is centred in its own share of the band.
    const int x = x0 + index * stepX - (CCard::kWidth - stepX) / 2;
    const int y = y0 + index * stepY - (CCard::kHeight - stepY) / 2;
    switch (SeatSide(seat)) {
    case Side::Bottom:
        return {x, clientHeight - 98};
    case Side::Top:
        return {x, 2};
    case Side::Left:
        return {2, y};
    case Side::Right:
        return {clientWidth - 73, y};
    }
    return {0, 0};
}

void CDecoration::DoDistr(int first) {
    if (numberPlayers < 2 || numberPlayers > kMaxPlayers || !HasPlace(first))
        return;
    const int deals = CPack::kCards / numberPlayers * numberPlayers;
    int seat = first;
    for (int k = 0; k < deals; ++k) {
        int index = -1;
        CCard* card = pack.TakeCard(index);
        if (!card)
            break;
        card->BringToTop();
        card->state = CCard::kInHand;
        card->owner = seat;
        card->SetCardPos(GetPlayersCardPos(seat, 1, 0));
        if (seat == 1)
            card->CardClose(false);
        seat = seat % numberPlayers + 1;
    }
    for (int s = 1; s <= kMaxPlayers; ++s)
        RightPlayerCards(s);
}

void CDecoration::RightPlayerCards(int seat) {
    if (!HasPlace(seat))
        return;
    if (seat == 1) {
        RightUserCards();
        return;
    }
    const int n = GetNumberPlayerCards(seat);
    int i = 0;
    for (int k = 0; k < pack.GetNumberCardsInPack(); ++k) {
        CCard* card = pack.GetCard(k);
        if (card->state == CCard::kInHand && card->owner == seat)
            card->SetCardPos(GetPlayersCardPos(seat, n, i++));
    }
}

void CDecoration::RightUserCards() {
    const int n = GetNumberPlayerCards(1);
    int j = 0;
    // Grouped by suit from the left, pack order inside a suit, each card above its left one.
    for (int suit = 1; suit <= 4; ++suit) {
        for (int k = 0; k < pack.GetNumberCardsInPack(); ++k) {
            CCard* card = pack.GetCard(k);
            if (card->state != CCard::kInHand || card->owner != 1 || card->suit != suit)
                continue;
            card->SetCardPos(GetPlayersCardPos(1, n, j++));
            card->BringToTop();
        }
    }
}

int CDecoration::GetNumberPlayerCards(int seat) const {
    int n = 0;
    for (int k = 0; k < pack.GetNumberCardsInPack(); ++k) {
        const CCard* card = pack.GetCard(k);
        if (card->state == CCard::kInHand && card->owner == seat)
            ++n;
    }
    return n;
}

bool CDecoration::Check4Nine4Tuz() {
    bool again = false;
    CheckDeal(again).Run();
    return again;
}

CStep CDecoration::CheckDeal(bool& repeat) {
    // Right after a deal every dealt card is in a hand, so the owner alone tells the hand.
    int aceSeat = 0;
    int nineSeat = 0;
    for (int seat = 1; seat <= SeatCount(); ++seat) {
        int aces = 0;
        int nines = 0;
        for (int k = 0; k < pack.GetNumberCardsInPack(); ++k) {
            const CCard* card = pack.GetCard(k);
            if (card->owner != seat)
                continue;
            aces += card->rank == kAce;
            nines += card->rank == kNine;
        }
        if (aces == 4)
            aceSeat = seat;
        if (nines == 4)
            nineSeat = seat;
    }
    const std::string again = "Сдать карты заново!";
    if (aceSeat && nineSeat && aceSeat != nineSeat)
        dealMessage = "У игрока " + Player(nineSeat).GetName() + " выпало 4 девятки\nУ игрока " +
                      Player(aceSeat).GetName() + " выпало 4 туза.\n" + again;
    else if (aceSeat && nineSeat)
        dealMessage =
            "У игрока " + Player(aceSeat).GetName() + " выпало 4 туза и 4 девятки!\n" + again;
    else if (aceSeat)
        dealMessage = "У игрока " + Player(aceSeat).GetName() + " выпало 4 туза!\n" + again;
    else if (nineSeat)
        dealMessage = "У игрока " + Player(nineSeat).GetName() + " выпало 4 девятки!\n" + again;
    else
        dealMessage.clear();
    repeat = !dealMessage.empty();
    if (!repeat) {
        EndMessageWnd();
        co_return;
    }
    OpenHand(aceSeat);
    OpenHand(nineSeat);
    if (!messageWindow)
        co_return;
    // Named, not a temporary of the co_await: the compiler destroys such a temporary's members
    // twice.
    CBoxAnswer answer(*messageWindow, {dealMessage, CMessageBox::kOneButton});
    co_await answer;
}

void CDecoration::OpenHand(int seat) {
    if (seat == 0)
        return;
    for (int k = 0; k < pack.GetNumberCardsInPack(); ++k) {
        CCard* card = pack.GetCard(k);
        if (card->owner == seat)
            card->CardClose(false);
    }
}
