// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvel/players/BankPlayer.h"

#include "platform/core/Desktop.h"
#include "tarvel/dialogs/Utilities.h"
#include "tarvel/resources/Resources.h"

#include <algorithm>
#include <iterator>
#include <optional>

int CBankPlayer::InitBankPlayer(platform::Wnd* parent) {
    return CreateWnd(parent, {0, 0, kStackSize.cx, kStackSize.cy}, false) ? 1 : 0;
}

void CBankPlayer::SetMoney(const int& money) {
    this->money = money;
    const MoneyStackArt art = ArtFor(money);
    std::optional<platform::Region> shape;
    CreateCustomRgn(shape, art.shape);
    SetPicture(platform::LoadBitmap(TarvelResources(), art.picture), art.picture);
    SetWindowRgn(std::move(shape));
    Invalidate();
}

MoneyStackArt CBankPlayer::ArtFor(int money) {
    if (money % 10 != 0)
        return kNoMoney;
    const auto found = std::find_if(
        std::begin(kMoneyStacks), std::end(kMoneyStacks),
        [&](const MoneyStackArt& art) { return money >= art.lowest && money <= art.highest; });
    return found == std::end(kMoneyStacks) ? kNoMoney : *found;
}
