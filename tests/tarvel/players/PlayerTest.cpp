// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvel/players/Player.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace {

std::string NameBytes(const CPlayer& p) {
    return std::string(p.data.name);
}

TEST(PlayerTest, FreshPlayerIsEmpty) {
    CPlayer p;
    EXPECT_EQ(p.GetName(), "");
    EXPECT_EQ(p.GetMoney(), 0);
    EXPECT_EQ(p.GetNumberVictory(), 0);
    EXPECT_EQ(p.GetNumberRoll(), 0);
    EXPECT_EQ(p.data.playerId, 0u);
    EXPECT_EQ(p.data.flag, 0);
    EXPECT_EQ(p.GetPos(), (platform::Point{0, 0}));
}

TEST(PlayerTest, SetPosStoresTheAnchor) {
    CPlayer p;
    p.SetPos({320, -15});
    EXPECT_EQ(p.pos, (platform::Point{320, -15}));
}

struct NameCase {
    const char* given;
    const char* stored; // as GetName gives it back
};

void PrintTo(const NameCase& c, std::ostream* os) {
    *os << '"' << c.given << '"';
}

class PlayerNameTest : public testing::TestWithParam<NameCase> {};

TEST_P(PlayerNameTest, StoresAtMostElevenCharactersTerminated) {
    CPlayer p;
    p.SetName(GetParam().given);
    EXPECT_EQ(p.GetName(), GetParam().stored);
    EXPECT_LE(std::strlen(p.data.name), CPlayer::kMaxNameChars);
    EXPECT_EQ(p.data.name[CDataPlayer::kNameSize - 1], '\0');
}

INSTANTIATE_TEST_SUITE_P(Names, PlayerNameTest,
                         testing::Values(NameCase{"Кирилл", "Кирилл"}, NameCase{"Фёдор", "Фёдор"},
                                         NameCase{"Ёлка-№1 «Я»", "Ёлка-№1 «Я»"},   // exactly 11
                                         NameCase{"Александра Б", "Александра "},  // 12 Cyrillic
                                         NameCase{"Христофорович", "Христофоров"}, // 13 Cyrillic
                                         NameCase{"Christopher Robin", "Christopher"}, // Latin
                                         NameCase{"Ёжик-Hedgehog", "Ёжик-Hedgeh"},     // mixed
                                         NameCase{"Zoë😀", "Zo??"}, NameCase{"", ""})); // unmappable

TEST(PlayerTest, NameIsStoredInCodePage1251) {
    CPlayer p;
    p.SetName("Кирилл");
    EXPECT_EQ(NameBytes(p), "\xCA\xE8\xF0\xE8\xEB\xEB");
}

TEST(PlayerTest, ShorterNameLeavesNoBytesOfTheLongerOne) {
    CPlayer p;
    p.SetName("Христофор");
    p.SetName("Ян");
    EXPECT_EQ(p.GetName(), "Ян");
    for (std::size_t i = 2; i < CDataPlayer::kNameSize; ++i)
        EXPECT_EQ(p.data.name[i], '\0') << "byte " << i;
}

TEST(PlayerTest, EmptyNameEmptiesTheRecord) {
    CPlayer p;
    p.SetName("Кирилл");
    p.SetName("");
    EXPECT_EQ(p.GetName(), "");
}

TEST(PlayerTest, SetMoneyStoresAndMoneyTextHasNoSpace) {
    CPlayer p;
    p.SetMoney(-20);
    EXPECT_EQ(p.GetMoney(), -20);
    EXPECT_EQ(CPlayer::MoneyText(150), "150р.");
    EXPECT_EQ(CPlayer::MoneyText(-20), "-20р.");
    EXPECT_EQ(CPlayer::MoneyText(0), "0р.");
}

TEST(PlayerTest, CopyDataPlayerTakesTheWholeRecord) {
    CPlayer source;
    source.SetName("Товарищ");
    source.SetMoney(300);
    source.SetNumberVictory(4);
    source.SetNumberRoll(7);
    source.data.playerId = 0xDEADBEEF;
    source.data.flag = 1;
    std::memset(source.data.padding, 0x5A, sizeof(source.data.padding));

    CPlayer p;
    p.SetName("Кирилл");
    p.SetMoney(100);
    p.CopyDataPlayer(source.data);

    EXPECT_EQ(std::memcmp(&p.data, &source.data, sizeof(CDataPlayer)), 0);
    EXPECT_EQ(p.GetName(), "Товарищ");
    EXPECT_EQ(p.GetMoney(), 300);
    EXPECT_EQ(p.GetNumberVictory(), 4);
    EXPECT_EQ(p.GetNumberRoll(), 7);
}

TEST(PlayerTest, UnterminatedNameIsNeverReadPastTheRecord) {
    CDataPlayer d;
    std::memset(d.name, 'A', sizeof(d.name));
    d.money = 0x7F7F7F7F; // a non-zero byte right after the name

    CPlayer p;
    p.data = d;
    EXPECT_EQ(p.GetName(), std::string(CDataPlayer::kNameSize, 'A'));

    p.CopyDataPlayer(d);
    EXPECT_EQ(p.GetName(), std::string(CPlayer::kMaxNameChars, 'A'));
    EXPECT_EQ(p.data.name[CPlayer::kMaxNameChars], '\0');
}

} // namespace
