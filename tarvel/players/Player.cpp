#include "tarvel/players/Player.h"

#include "platform/core/Cp1251.h"

#include <algorithm>
#include <cstring>

void CPlayer::SetPos(const platform::Point& p) {
    pos = p;
}

void CPlayer::SetName(const std::string& name) {
    // Every character becomes one byte, so 11 characters fit the record with its terminator.
    const std::string bytes = platform::Utf8ToCp1251(platform::Utf8Left(name, kMaxNameChars));
    std::memset(data.name, 0, CDataPlayer::kNameSize);
    std::memcpy(data.name, bytes.data(), std::min(bytes.size(), kMaxNameChars));
}

std::string CPlayer::GetName() const {
    // A record written from outside may lack the terminator: never read past the array.
    const char* end = std::find(data.name, data.name + CDataPlayer::kNameSize, '\0');
    return platform::Cp1251ToUtf8({data.name, static_cast<std::size_t>(end - data.name)});
}

void CPlayer::SetMoney(const int& money) {
    data.money = money;
}

void CPlayer::CopyDataPlayer(const CDataPlayer& d) {
    data = d;
    // A record received from another machine may come without the terminator.
    data.name[kMaxNameChars] = '\0';
}

std::string CPlayer::MoneyText(int money) {
    return std::to_string(money) + "р.";
}
