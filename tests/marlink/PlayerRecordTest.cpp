// SPDX-License-Identifier: GPL-3.0-or-later
#include "Marlink/net/PlayerRecord.h"

#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace {

CDataPlayer Sample() {
    CDataPlayer r;
    std::memcpy(r.name, "\xC0\xED\xFF", 4); // "Аня" in code page 1251
    r.playerId = 0x01020304;
    r.money = -10;
    r.numberVictory = 0x7FFFFFFF;
    r.numberRoll = 3;
    r.flag = 1;
    r.padding[0] = 0xAA; // never sent
    return r;
}

TEST(PlayerRecordTest, FieldsSitAtTheirOffsetsLittleEndianWithZeroPadding) {
    const auto bytes = EncodePlayerRecord(Sample());
    const std::vector<std::uint8_t> expected{0xC0, 0xED, 0xFF, 0,    0, 0, 0, 0, 0, 0, 0, 0, // name
                                             0x04, 0x03, 0x02, 0x01, // playerId
                                             0xF6, 0xFF, 0xFF, 0xFF, // money -10
                                             0xFF, 0xFF, 0xFF, 0x7F, // numberVictory
                                             3,    0,    0,    0,    // numberRoll
                                             1,    0,    0,    0};   // flag, padding
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), expected);
    const CDataPlayer back = DecodePlayerRecord(bytes);
    EXPECT_STREQ(back.name, Sample().name);
    EXPECT_EQ(back.playerId, 0x01020304u);
    EXPECT_EQ(back.money, -10);
    EXPECT_EQ(back.numberVictory, 0x7FFFFFFF);
    EXPECT_EQ(back.numberRoll, 3);
    EXPECT_EQ(back.flag, 1);
    EXPECT_EQ(back.padding[0], 0);
}

TEST(PlayerRecordTest, ANameWithoutTerminatorIsCutAndShortDataIsFilledWithZeros) {
    std::vector<std::uint8_t> bytes(40, 'x');
    EXPECT_EQ(std::strlen(DecodePlayerRecord(bytes).name), CDataPlayer::kNameSize - 1);
    const CDataPlayer shortOne = DecodePlayerRecord(std::vector<std::uint8_t>{'A', 'B', 0, 0, 0});
    EXPECT_STREQ(shortOne.name, "AB");
    EXPECT_EQ(shortOne.playerId, 0u);
    EXPECT_EQ(DecodePlayerRecord({}).money, 0);
}

} // namespace
