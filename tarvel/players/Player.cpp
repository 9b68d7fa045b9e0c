// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvel/players/Player.h"

#include "platform/core/Cp1251.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr platform::Color kYellow = platform::RGB(255, 255, 0);
// Below the anchor: the top of the money text, the top of the stack.
constexpr int kMoneyLabelDrop = 17;
constexpr int kStackDrop = 35;
constexpr int kCentred = 1;
} // namespace

CPlayer::CPlayer() : moneyStack(std::make_unique<CBankPlayer>()) {}

void CPlayer::SetParent(platform::Wnd* parent) {
    nameLabel.InitText(parent);
    nameLabel.SetColorText(kYellow);
    nameLabel.SetFontText(20, "Times New Roman", 400);
    nameLabel.SetShade(true);
    moneyLabel.InitText(parent);
    moneyLabel.SetColorText(kYellow);
    moneyLabel.SetFontText(16, "Arial", 600);
    moneyLabel.SetShade(true);
    moneyStack->InitBankPlayer(parent);
    moneyStack->SetMoney(0);
}

void CPlayer::SetPos(const platform::Point& p) {
    pos = p;
    nameLabel.SetPos(p.x, p.y, kCentred);
    moneyStack->SetPos(p.x - moneyStack->GetPictureSize().cx / 2, p.y + kStackDrop);
    moneyLabel.SetPos(p.x, p.y + kMoneyLabelDrop, kCentred);
}

void CPlayer::Show(bool show) {
    nameLabel.ShowText(show);
    moneyLabel.ShowText(show);
    moneyStack->Show(show);
}

void CPlayer::SetDC(platform::DC& dc) {
    nameLabel.Draw(dc);
    moneyLabel.Draw(dc);
}

void CPlayer::SetName(const std::string& name) {
    // Every character becomes one byte, so 11 characters fit the record with its terminator.
    const std::string bytes = platform::Utf8ToCp1251(platform::Utf8Left(name, kMaxNameChars));
    std::memset(data.name, 0, CDataPlayer::kNameSize);
    std::memcpy(data.name, bytes.data(), std::min(bytes.size(), kMaxNameChars));
    nameLabel.SetText(GetName());
}

std::string CPlayer::GetName() const {
    // A record written from outside may lack the terminator: never read past the array.
    const char* end = std::find(data.name, data.name + CDataPlayer::kNameSize, '\0');
    return platform::Cp1251ToUtf8({data.name, static_cast<std::size_t>(end - data.name)});
}

void CPlayer::SetMoney(const int& money) {
    data.money = money;
    ShowMoney(money);
}

void CPlayer::CopyDataPlayer(const CDataPlayer& d) {
    data = d;
    // A record received from another machine may come without the terminator.
    data.name[kMaxNameChars] = '\0';
    // The name is shown as it came, not stored again: the record keeps every byte it had.
    nameLabel.SetText(GetName());
    ShowMoney(data.money);
}

void CPlayer::ShowMoney(int money) {
    moneyLabel.SetText(MoneyText(money));
    moneyStack->SetMoney(money);
}

std::string CPlayer::MoneyText(int money) {
    return std::to_string(money) + "р.";
}
