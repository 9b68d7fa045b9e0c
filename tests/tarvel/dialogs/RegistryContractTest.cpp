// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/tarvel/dialogs/RegistryContract.h"

#include "tarvel/dialogs/Registry.h"
#include "tarvel/dialogs/Utilities.h"

#include <array>
#include <cctype>
#include <cstring>
#include <numeric>
#include <optional>
#include <vector>

using platform::E_FAIL;
using platform::E_INVALIDARG;
using platform::S_OK;

std::string TestKeyPath(std::string_view suffix) {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->test_suite_name()) + "_" + test->name();
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return "Software\\Velkor.0\\" + name + std::string(suffix);
}

void RegistryContractTest::SetUp() {
    path_ = TestKeyPath();
    key_ = Open(path_);
    ASSERT_TRUE(key_);
}

void RegistryContractTest::Reopen() {
    key_.reset();
    key_ = Open(path_);
    ASSERT_TRUE(key_);
}

namespace {

// The name of the i-th value, built by appending: GCC 12 at -O3 takes "n" + std::string for an
// overlapping copy and warns.
std::string ValueName(char prefix, std::size_t i) {
    std::string name(1, prefix);
    return name.append(std::to_string(i));
}

// Reads a text into a buffer of `size` bytes followed by guard bytes that must stay as
// they were.
struct TextRead {
    platform::HRESULT hr;
    std::string text;
};
TextRead ReadText(platform::HKEY key, const char* name, std::size_t size, const char* def) {
    constexpr char kGuard = 0x7F;
    std::vector<char> buffer(size + 8, kGuard);
    platform::HRESULT hr = Util_ReadStringRegKeyCch(key, name, buffer.data(), size, def);
    for (std::size_t i = size; i < buffer.size(); ++i)
        EXPECT_EQ(buffer[i], kGuard) << "written past the buffer at " << i;
    EXPECT_EQ(buffer[size - 1], '\0');
    return {hr, std::string(buffer.data(), strnlen(buffer.data(), size))};
}

TEST_P(RegistryContractTest, NumbersReadWhatWasWrittenOrTheDefault) {
    std::uint32_t value = 0;
    EXPECT_EQ(Util_ReadIntRegKey(key(), "RateGame", &value, 750), E_FAIL);
    EXPECT_EQ(value, 750u);

    constexpr std::array<std::uint32_t, 5> kNumbers = {0, 1, 200, 0x7FFFFFFF, 0xFFFFFFFF};
    for (std::size_t i = 0; i < kNumbers.size(); ++i)
        EXPECT_EQ(Util_WriteIntRegKey(key(), ValueName('n', i).c_str(), kNumbers[i]), S_OK);
    Reopen();
    for (std::size_t i = 0; i < kNumbers.size(); ++i) {
        EXPECT_EQ(Util_ReadIntRegKey(key(), ValueName('n', i).c_str(), &value, 5), S_OK);
        EXPECT_EQ(value, kNumbers[i]);
    }
}

TEST_P(RegistryContractTest, FlagsAreNumbersReadAsStored) {
    int flag = 0;
    EXPECT_EQ(Util_ReadBoolRegKey(key(), "Sound", &flag, 1), E_FAIL);
    EXPECT_EQ(flag, 1);

    ASSERT_EQ(Util_WriteBoolRegKey(key(), "Sound", 2), S_OK);
    ASSERT_EQ(Util_WriteBoolRegKey(key(), "RequestName", boolToBOOL(false)), S_OK);
    ASSERT_EQ(Util_WriteIntRegKey(key(), "Big", 0xFFFFFFFF), S_OK);
    Reopen();
    EXPECT_EQ(Util_ReadBoolRegKey(key(), "Sound", &flag, 1), S_OK);
    EXPECT_EQ(flag, 2);
    EXPECT_FALSE(BOOLTobool(flag));
    EXPECT_EQ(Util_ReadBoolRegKey(key(), "RequestName", &flag, 1), S_OK);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(Util_ReadBoolRegKey(key(), "Big", &flag, 1), S_OK);
    EXPECT_EQ(flag, -1);
    // A flag and a number are the same kind.
    std::uint32_t number = 0;
    EXPECT_EQ(Util_ReadIntRegKey(key(), "Sound", &number, 0), S_OK);
    EXPECT_EQ(number, 2u);
}

struct TextCase {
    const char* what;
    std::optional<std::string> stored;
    std::size_t size;
    const char* def;
    platform::HRESULT hr;
    std::string text;
};

TEST_P(RegistryContractTest, TextsAreReadOnlyWhenStoredNotEmptyAndFitting) {
    const std::string twenty(20, 'x');
    const TextCase kCases[] = {
        {"fits", "Кузьма", 13, "Кирилл", S_OK, "Кузьма"},
        {"eleven characters fit twelve bytes", "Abcdefghijk", 12, "d", S_OK, "Abcdefghijk"},
        {"terminator does not fit", "Кузьма", 12, "Петр", E_FAIL, "Петр"},
        {"twenty characters into twelve", twenty, 12, "Comrade", E_FAIL, "Comrade"},
        {"stored empty", "", 12, "Товарищч", E_FAIL, "Товар"},
        {"missing", std::nullopt, 512, "1.jpg", E_FAIL, "1.jpg"},
        {"missing without a default", std::nullopt, 12, nullptr, E_FAIL, ""},
        {"default exactly fits", std::nullopt, 6, "2.jpg", E_FAIL, "2.jpg"},
        {"default one byte too long", std::nullopt, 5, "2.jpg", E_FAIL, "2.jp"},
        {"default cut before a split character", std::nullopt, 12, "Товарищч", E_FAIL, "Товар"},
        {"default cut before a four-byte character", std::nullopt, 4, "a\xF0\x9F\x82\xA1", E_FAIL,
         "a"},
        {"size one holds the terminator only", "abc", 1, "def", E_FAIL, ""},
    };
    for (const TextCase& c : kCases) {
        SCOPED_TRACE(c.what);
        if (c.stored)
            ASSERT_EQ(Util_WriteStringRegKey(key(), "UserName", c.stored->c_str()), S_OK);
        else
            Util_DeleteRegValue(key(), "UserName");
        TextRead read = ReadText(key(), "UserName", c.size, c.def);
        EXPECT_EQ(read.hr, c.hr);
        EXPECT_EQ(read.text, c.text);
    }
}

TEST_P(RegistryContractTest, TextsSurviveClosingExactly) {
    const std::vector<std::string> kTexts = {"Товарищч",
                                             "a, b",
                                             "x;y",
                                             "\"quoted\"",
                                             "back\\slash",
                                             "two\nlines",
                                             "cr\rlf",
                                             "tab\there",
                                             " lead",
                                             "trail ",
                                             "=eq=",
                                             "[General]",
                                             "@Variant(x)",
                                             "dword:5",
                                             "#hash",
                                             "%25",
                                             "\xF0\x9F\x82\xA1",
                                             "C:\\Мои рисунки\\стол.jpg"};
    for (std::size_t i = 0; i < kTexts.size(); ++i)
        ASSERT_EQ(Util_WriteStringRegKey(key(), ValueName('t', i).c_str(), kTexts[i].c_str()),
                  S_OK);
    Reopen();
    for (std::size_t i = 0; i < kTexts.size(); ++i) {
        TextRead read = ReadText(key(), ValueName('t', i).c_str(), 512, "");
        EXPECT_EQ(read.hr, S_OK);
        EXPECT_EQ(read.text, kTexts[i]);
    }
}

// Names with the characters a settings file treats specially, and names that differ in case.
TEST_P(RegistryContractTest, ValueNamesAreKeptApart) {
    const std::vector<std::string> kNames = {"Имя", "a b",   "x=y",   "[General]", ";c",
                                             "#d",  "%41",   "A",     "a",         "General",
                                             "..",  "\"q\"", "x.y.z", " lead"};
    for (std::size_t i = 0; i < kNames.size(); ++i)
        ASSERT_EQ(Util_WriteIntRegKey(key(), kNames[i].c_str(), std::uint32_t(i)), S_OK)
            << kNames[i];
    Reopen();
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        std::uint32_t value = 0;
        EXPECT_EQ(Util_ReadIntRegKey(key(), kNames[i].c_str(), &value, 999), S_OK) << kNames[i];
        EXPECT_EQ(value, i) << kNames[i];
    }
}

TEST_P(RegistryContractTest, TextsThatCannotBeStoredWriteNothing) {
    ASSERT_EQ(Util_WriteStringRegKey(key(), "UserName", "Кузьма"), S_OK);
    EXPECT_EQ(Util_WriteStringRegKey(key(), "UserName", nullptr), E_INVALIDARG);
    EXPECT_EQ(Util_WriteStringRegKey(key(), "UserName", "\xFF\xFE"), E_FAIL);
    EXPECT_EQ(Util_WriteStringRegKey(key(), "Other", "\xD0"), E_FAIL);     // cut in two
    EXPECT_EQ(Util_WriteStringRegKey(key(), "Other", "\xC0\xAF"), E_FAIL); // overlong '/'
    Reopen();
    EXPECT_EQ(ReadText(key(), "UserName", 32, "").text, "Кузьма");
    EXPECT_EQ(ReadText(key(), "Other", 32, "d").hr, E_FAIL);
}

TEST_P(RegistryContractTest, BinariesAreReadOnlyAtTheirOwnSize) {
    std::array<std::uint8_t, 256> all{};
    std::iota(all.begin(), all.end(), 0);
    ASSERT_EQ(DXUtil_WriteBinaryRegKey(key(), "All", all.data(), all.size()), S_OK);
    ASSERT_EQ(DXUtil_WriteBinaryRegKey(key(), "Empty", nullptr, 0), S_OK);
    Reopen();

    std::array<std::uint8_t, 256> read{};
    EXPECT_EQ(DXUtil_ReadBinaryRegKey(key(), "All", read.data(), read.size(), nullptr), S_OK);
    EXPECT_EQ(read, all);
    EXPECT_EQ(DXUtil_ReadBinaryRegKey(key(), "Empty", nullptr, 0, nullptr), S_OK);

    const std::array<std::uint8_t, 4> def = {9, 8, 7, 6};
    struct Case {
        const char* what;
        const char* name;
        std::size_t size;
        const void* def;
        std::array<std::uint8_t, 6> expect; // size bytes, then the guard 0xAB untouched
    };
    const Case kCases[] = {
        {"stored larger: zeros", "All", 4, def.data(), {0, 0, 0, 0, 0xAB, 0xAB}},
        {"stored smaller: the default", "Empty", 4, def.data(), {9, 8, 7, 6, 0xAB, 0xAB}},
        {"missing: the default", "None", 4, def.data(), {9, 8, 7, 6, 0xAB, 0xAB}},
        {"missing without a default: zeros", "None", 4, nullptr, {0, 0, 0, 0, 0xAB, 0xAB}},
        {"missing, two bytes asked: two of the default",
         "None",
         2,
         def.data(),
         {9, 8, 0xAB, 0xAB, 0xAB, 0xAB}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        std::array<std::uint8_t, 6> buffer;
        buffer.fill(0xAB);
        EXPECT_EQ(DXUtil_ReadBinaryRegKey(key(), c.name, buffer.data(), c.size, c.def), E_FAIL);
        EXPECT_EQ(buffer, c.expect);
    }
}

// Each reader asked for every kind: only the kind that was written is read.
TEST_P(RegistryContractTest, KindsAreNotConfused) {
    const std::uint8_t bytes[4] = {0xEE, 2, 0, 0};
    ASSERT_EQ(Util_WriteIntRegKey(key(), "Number", 750), S_OK);
    ASSERT_EQ(Util_WriteStringRegKey(key(), "Text", "750"), S_OK);
    ASSERT_EQ(DXUtil_WriteBinaryRegKey(key(), "Binary", bytes, sizeof bytes), S_OK);
    ASSERT_EQ(Util_WriteIntRegKey(key(), "Replaced", 1), S_OK);
    ASSERT_EQ(Util_WriteStringRegKey(key(), "Replaced", "now a text"), S_OK);
    Reopen();

    for (const char* name : {"Number", "Text", "Binary", "Replaced"}) {
        SCOPED_TRACE(name);
        const std::string_view n = name;
        std::uint32_t number = 0;
        int flag = 0;
        std::uint8_t binary[4] = {};
        const std::uint8_t def[4] = {1, 1, 1, 1};
        bool isNumber = n == "Number";
        bool isText = n == "Text" || n == "Replaced";
        EXPECT_EQ(Util_ReadIntRegKey(key(), name, &number, 3), isNumber ? S_OK : E_FAIL);
        EXPECT_EQ(number, isNumber ? 750u : 3u);
        EXPECT_EQ(Util_ReadBoolRegKey(key(), name, &flag, 4), isNumber ? S_OK : E_FAIL);
        EXPECT_EQ(ReadText(key(), name, 32, "d").hr, isText ? S_OK : E_FAIL);
        EXPECT_EQ(DXUtil_ReadBinaryRegKey(key(), name, binary, sizeof binary, def),
                  n == "Binary" ? S_OK : E_FAIL);
        EXPECT_EQ(binary[0], n == "Binary" ? 0xEE : 1);
    }
}

TEST_P(RegistryContractTest, DeletedValuesAreMissing) {
    ASSERT_EQ(Util_WriteStringRegKey(key(), "player1", "Кузьма"), S_OK);
    ASSERT_EQ(Util_WriteIntRegKey(key(), "player2", 2), S_OK);
    EXPECT_EQ(Util_DeleteRegValue(key(), "player1"), S_OK);
    EXPECT_EQ(Util_DeleteRegValue(key(), "player1"), E_FAIL);
    EXPECT_EQ(Util_DeleteRegValue(key(), "player9"), E_FAIL);
    Reopen();
    EXPECT_EQ(ReadText(key(), "player1", 12, "").hr, E_FAIL);
    EXPECT_EQ(Util_DeleteRegValue(key(), "player2"), S_OK);
    Reopen();
    std::uint32_t value = 0;
    EXPECT_EQ(Util_ReadIntRegKey(key(), "player2", &value, 7), E_FAIL);
    EXPECT_EQ(value, 7u);
}

// Without a key or a name nothing is read or written, and every reader leaves its default.
TEST_P(RegistryContractTest, MissingArgumentsLeaveDefaults) {
    struct Case {
        platform::HKEY key;
        const char* name;
        platform::HRESULT hr;
    };
    const Case kCases[] = {{nullptr, "Sound", E_FAIL},       {key(), nullptr, E_INVALIDARG},
                           {nullptr, nullptr, E_INVALIDARG}, {key(), "", E_FAIL},
                           {key(), "a/b", E_FAIL},           {key(), "a\\b", E_FAIL}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name ? c.name : "(null)");
        const std::uint8_t data[2] = {1, 2};
        EXPECT_EQ(Util_WriteIntRegKey(c.key, c.name, 1), c.hr);
        EXPECT_EQ(Util_WriteBoolRegKey(c.key, c.name, 1), c.hr);
        EXPECT_EQ(Util_WriteStringRegKey(c.key, c.name, "x"), c.hr);
        EXPECT_EQ(DXUtil_WriteBinaryRegKey(c.key, c.name, data, 2), c.hr);
        EXPECT_EQ(Util_DeleteRegValue(c.key, c.name), c.hr);

        std::uint32_t number = 0;
        int flag = 0;
        std::uint8_t binary[2] = {7, 7};
        EXPECT_EQ(Util_ReadIntRegKey(c.key, c.name, &number, 5), c.hr);
        EXPECT_EQ(number, 5u);
        EXPECT_EQ(Util_ReadBoolRegKey(c.key, c.name, &flag, 1), c.hr);
        EXPECT_EQ(flag, 1);
        TextRead text = ReadText(c.key, c.name, 13, "Кирилл");
        EXPECT_EQ(text.hr, c.hr);
        EXPECT_EQ(text.text, "Кирилл");
        EXPECT_EQ(DXUtil_ReadBinaryRegKey(c.key, c.name, binary, 2, nullptr), c.hr);
        EXPECT_EQ(binary[0] | binary[1], 0);
    }
    // No place to put the answer.
    char buffer[4] = {'a', 'b', 'c', 'd'};
    EXPECT_EQ(Util_ReadIntRegKey(key(), "Sound", nullptr, 1), E_INVALIDARG);
    EXPECT_EQ(Util_ReadBoolRegKey(key(), "Sound", nullptr, 1), E_INVALIDARG);
    EXPECT_EQ(Util_ReadStringRegKeyCch(key(), "Sound", nullptr, 12, "x"), E_INVALIDARG);
    EXPECT_EQ(Util_ReadStringRegKeyCch(key(), "Sound", buffer, 0, "x"), E_INVALIDARG);
    EXPECT_EQ(buffer[0], 'a');
    EXPECT_EQ(DXUtil_ReadBinaryRegKey(key(), "Sound", nullptr, 4, nullptr), E_INVALIDARG);
    EXPECT_EQ(DXUtil_WriteBinaryRegKey(key(), "Sound", nullptr, 4), E_INVALIDARG);
}

TEST_P(RegistryContractTest, KeysOfOnePathShareTheirValues) {
    std::unique_ptr<platform::RegistryKey> same = Open(path_);
    std::unique_ptr<platform::RegistryKey> other = Open(path_ + "\\Net");
    ASSERT_TRUE(same && other);
    ASSERT_EQ(Util_WriteIntRegKey(key(), "AmountMoney", 300), S_OK);
    std::uint32_t money = 0;
    EXPECT_EQ(Util_ReadIntRegKey(same.get(), "AmountMoney", &money, 100), S_OK);
    EXPECT_EQ(money, 300u);
    EXPECT_EQ(Util_ReadIntRegKey(other.get(), "AmountMoney", &money, 100), E_FAIL);
    EXPECT_EQ(money, 100u);
    // Path parts are names of their own, the root's name is not.
    std::unique_ptr<platform::RegistryKey> cased = Open("SOFTWARE" + path_.substr(8));
    ASSERT_TRUE(cased);
    EXPECT_EQ(Util_ReadIntRegKey(cased.get(), "AmountMoney", &money, 100), S_OK);
}

TEST_P(RegistryContractTest, PathsOutsideTheProgramsKeysDoNotOpen) {
    for (const char* path :
         {"", "Software", "Software\\", "Velkor.0\\Comp", "Software\\Velkor.0\\", "\\Software\\x",
          "Software\\\\x", "Software\\..\\x", "Software\\.\\x", "Software\\a/b",
          "HKEY_CURRENT_USER\\Software\\Velkor.0\\Comp", "System\\Velkor.0"}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(Open(path));
    }
}

} // namespace
