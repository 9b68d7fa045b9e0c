// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/Cp1251.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {

using platform::Cp1251ToUtf8;
using platform::Utf8Left;
using platform::Utf8Length;
using platform::Utf8ToCp1251;

TEST(Cp1251Test, AsciiIsUnchangedBothWays) {
    std::string ascii;
    for (int c = 0; c < 0x80; ++c)
        ascii += static_cast<char>(c);
    EXPECT_EQ(Utf8ToCp1251(ascii), ascii);
    EXPECT_EQ(Cp1251ToUtf8(ascii), ascii);
}

TEST(Cp1251Test, CyrillicAlphabetBothWays) {
    const std::string utf8 = "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"
                             "абвгдеёжзийклмнопрстуфхцчшщъыьэюя";
    // А..я are 0xC0..0xFF in alphabetical order; Ё and ё stand apart at 0xA8 and 0xB8.
    std::string cp1251;
    for (int b = 0xC0; b <= 0xFF; ++b) {
        if (b == 0xC6)
            cp1251 += '\xA8';
        if (b == 0xE6)
            cp1251 += '\xB8';
        cp1251 += static_cast<char>(b);
    }
    EXPECT_EQ(Utf8ToCp1251(utf8), cp1251);
    EXPECT_EQ(Cp1251ToUtf8(cp1251), utf8);
}

TEST(Cp1251Test, PunctuationOfTheUpperHalfBothWays) {
    const std::vector<std::pair<std::string, char>> pairs = {
        {"№", '\xB9'},      {"«", '\xAB'}, {"»", '\xBB'}, {"—", '\x97'},
        {"–", '\x96'},      {"…", '\x85'}, {"€", '\x88'}, {"„", '\x84'},
        {"\u00A0", '\xA0'}, {"Ђ", '\x80'}, {"ї", '\xBF'}};
    for (const auto& [utf8, byte] : pairs) {
        EXPECT_EQ(Utf8ToCp1251(utf8), std::string(1, byte)) << utf8;
        EXPECT_EQ(Cp1251ToUtf8(std::string(1, byte)), utf8) << utf8;
    }
}

TEST(Cp1251Test, EveryDefinedByteSurvivesTheRoundTrip) {
    for (int b = 0; b < 0x100; ++b) {
        if (b == 0x98)
            continue;
        const std::string byte(1, static_cast<char>(b));
        const std::string utf8 = Cp1251ToUtf8(byte);
        EXPECT_EQ(Utf8Length(utf8), 1u) << "byte " << b;
        EXPECT_EQ(Utf8ToCp1251(utf8), byte) << "byte " << b;
    }
}

TEST(Cp1251Test, UndefinedByteBecomesReplacementCharacter) {
    EXPECT_EQ(Cp1251ToUtf8("a\x98z"), "a\uFFFDz");
    EXPECT_EQ(Utf8ToCp1251("\uFFFD"), "?");
}

TEST(Cp1251Test, UnmappableAndMalformedBecomeQuestionMarks) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Zoë", "Zo?"},                // Latin-1 letter without a place
        {"中", "?"},                   // three bytes
        {"😀", "?"},                    // four bytes
        {"\xC2\x98", "?"},             // U+0098, not the byte 0x98
        {"a\x80z", "a?z"},             // lone continuation byte
        {"\xFF", "?"},                 // never a lead byte
        {"\xD0", "?"},                 // cut at the end
        {"\xD0\xD1\x8B", "?\xFB"},     // cut, then a whole ы
        {"\xC0\x80", "??"},            // overlong NUL
        {"\xED\xA0\x80", "???"},       // surrogate
        {"\xF4\x90\x80\x80", "????"}}; // beyond U+10FFFF
    for (const auto& [utf8, cp1251] : cases)
        EXPECT_EQ(Utf8ToCp1251(utf8), cp1251) << testing::PrintToString(utf8);
}

TEST(Cp1251Test, Utf8LengthCountsCharacters) {
    EXPECT_EQ(Utf8Length(""), 0u);
    EXPECT_EQ(Utf8Length("abc"), 3u);
    EXPECT_EQ(Utf8Length("Ёжик"), 4u);
    EXPECT_EQ(Utf8Length("a€😀"), 3u);
    EXPECT_EQ(Utf8Length("\xD0"), 1u);
    EXPECT_EQ(Utf8Length("\xE2\x82"), 2u);
}

TEST(Cp1251Test, Utf8LeftNeverCutsACharacter) {
    const std::string text = "aЁ€😀b"; // one, two, three and four bytes
    const std::vector<std::string> prefixes = {"", "a", "aЁ", "aЁ€", "aЁ€😀", "aЁ€😀b", "aЁ€😀b"};
    for (std::size_t n = 0; n < prefixes.size(); ++n)
        EXPECT_EQ(Utf8Left(text, n), prefixes[n]) << n;
    EXPECT_EQ(Utf8Left("\xD0\xD1\x8B", 1), "\xD0");
}

} // namespace
