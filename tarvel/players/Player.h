#pragma once

#include "platform/core/Point.h"
#include "tarvel/players/DataPlayer.h"

#include <string>

// A player at the table: the record and, once the table shows it, the name and money labels
// and the money stack. Texts are UTF-8; the record keeps the name in code page 1251.
class CPlayer {
public:
    static constexpr std::size_t kMaxNameChars = CDataPlayer::kNameSize - 1;

    void SetPos(const platform::Point& p);
    platform::Point GetPos() const { return pos; }

    // Longer names are cut to 11 characters; characters outside code page 1251 become '?'.
    void SetName(const std::string& name);
    std::string GetName() const;
    void SetMoney(const int& money);
    int GetMoney() const { return data.money; }
    void SetNumberVictory(const int& n) { data.numberVictory = n; }
    int GetNumberVictory() const { return data.numberVictory; }
    void SetNumberRoll(const int& n) { data.numberRoll = n; }
    int GetNumberRoll() const { return data.numberRoll; }
    void CopyDataPlayer(const CDataPlayer& d);

    // The money as the table shows it: "150р.", "-20р.", "0р.".
    static std::string MoneyText(int money);

    platform::Point pos;
    CDataPlayer data;
};
