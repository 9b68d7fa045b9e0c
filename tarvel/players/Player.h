// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/core/DC.h"
#include "platform/core/Point.h"
#include "platform/core/Wnd.h"
#include "tarvel/players/BankPlayer.h"
#include "tarvel/players/DataPlayer.h"
#include "tarvel/players/Label.h"

#include <memory>
#include <string>

// A player at the table: the record and, once the table shows it, the name and money labels
// and the money stack. The labels are drawn by the table's paint; the stack is a window of
// its own. Texts are UTF-8; the record keeps the name in code page 1251.
//
// What is shown follows the record only through SetName, SetMoney and CopyDataPlayer.
class CPlayer {
public:
    static constexpr std::size_t kMaxNameChars = CDataPlayer::kNameSize - 1;

    CPlayer();

    // Binds the labels and the stack to the table window and styles them; once, before
    // anything is shown. The labels draw as soon as they have text; the stack stays hidden
    // until Show(true).
    void SetParent(platform::Wnd* parent);
    // The name centred on p.x with its top at p.y, the money 17 pixels lower, the stack's
    // top-left corner half a picture left of p.x and 35 pixels lower.
    void SetPos(const platform::Point& p);
    platform::Point GetPos() const { return pos; }
    void Show(bool show);
    // Draws the name, then the money.
    void SetDC(platform::DC& dc);

    // Longer names are cut to 11 characters; characters outside code page 1251 become '?'.
    // An empty name empties the record but the label keeps showing the old one.
    void SetName(const std::string& name);
    std::string GetName() const;
    void SetMoney(const int& money);
    int GetMoney() const { return data.money; }
    void SetNumberVictory(const int& n) { data.numberVictory = n; }
    int GetNumberVictory() const { return data.numberVictory; }
    void SetNumberRoll(const int& n) { data.numberRoll = n; }
    int GetNumberRoll() const { return data.numberRoll; }
    // Takes the whole record and shows its name and money.
    void CopyDataPlayer(const CDataPlayer& d);

    // The money as the table shows it: "150р.", "-20р.", "0р.".
    static std::string MoneyText(int money);

    std::unique_ptr<CBankPlayer> moneyStack;
    platform::Point pos;
    CLabel moneyLabel;
    CDataPlayer data;
    CLabel nameLabel;

private:
    void ShowMoney(int money);
};
