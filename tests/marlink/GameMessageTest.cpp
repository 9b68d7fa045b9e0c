// SPDX-License-Identifier: GPL-3.0-or-later
#include "Marlink/net/GameMessage.h"

#include <cstring>
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// The game messages against byte tables given as (offset, bytes) pairs: whatever is not
// listed is zero.
namespace {

using namespace gamemsg;
using Bytes = std::vector<std::uint8_t>;
using Field = std::pair<std::size_t, Bytes>;

Bytes Table(std::size_t size, std::initializer_list<Field> fields) {
    Bytes bytes(size, 0);
    for (const auto& [offset, value] : fields)
        std::copy(value.begin(), value.end(), bytes.begin() + static_cast<long>(offset));
    return bytes;
}

Bytes Le(std::uint32_t v) {
    return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
            static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)};
}

CDataPlayer Record(const char* cp1251Name, PlayerId id, int money, int wins, int rolls) {
    CDataPlayer r;
    std::strncpy(r.name, cp1251Name, CDataPlayer::kNameSize - 1);
    r.playerId = id;
    r.money = money;
    r.numberVictory = wins;
    r.numberRoll = rolls;
    r.flag = 1;
    return r;
}

// Host "Аня", then "Боб" and "Вика", in code page 1251; record 3 empty.
Players ThreePlayers() {
    return {Record("\xC0\xED\xFF", 0x101, 100, 2, 1), Record("\xC1\xEE\xE1", 0x202, -10, 0, 7),
            Record("\xC2\xE8\xEA\xE0", 0x30303, 300, 1, 0), CDataPlayer{}};
}

// The records of ThreePlayers at their offsets from base: name, id, money, wins, rolls, flag.
std::vector<Field> ThreePlayerFields(std::size_t base) {
    return {{base + 0, {0xC0, 0xED, 0xFF}},
            {base + 12, Le(0x101)},
            {base + 16, Le(100)},
            {base + 20, Le(2)},
            {base + 24, Le(1)},
            {base + 28, {1}},
            {base + 32, {0xC1, 0xEE, 0xE1}},
            {base + 44, Le(0x202)},
            {base + 48, Le(0xFFFFFFF6)},
            {base + 56, Le(7)},
            {base + 60, {1}},
            {base + 64, {0xC2, 0xE8, 0xEA, 0xE0}},
            {base + 76, Le(0x30303)},
            {base + 80, Le(300)},
            {base + 84, Le(1)},
            {base + 92, {1}}};
}

Bytes With(Bytes bytes, const std::vector<Field>& fields) {
    for (const auto& [offset, value] : fields)
        std::copy(value.begin(), value.end(), bytes.begin() + static_cast<long>(offset));
    return bytes;
}

// Card i of a pack in reverse face order: the ace of suit 4 first.
std::int8_t SuitAt(int i) {
    return static_cast<std::int8_t>(4 - i / 9);
}
std::int8_t RankAt(int i) {
    return static_cast<std::int8_t>(9 - i % 9);
}

MsgDistrCards Deal() {
    MsgDistrCards m;
    m.dealerId = 0x01020304;
    for (int i = 0; i < kCards; ++i) {
        m.suits[static_cast<std::size_t>(i)] = SuitAt(i);
        m.ranks[static_cast<std::size_t>(i)] = RankAt(i);
    }
    return m;
}

Bytes DealBytes() {
    Bytes bytes = Table(80, {{0, {9}}, {4, Le(0x01020304)}});
    for (int i = 0; i < kCards; ++i) {
        bytes[static_cast<std::size_t>(8 + i)] = static_cast<std::uint8_t>(SuitAt(i));
        bytes[static_cast<std::size_t>(44 + i)] = static_cast<std::uint8_t>(RankAt(i));
    }
    return bytes;
}

MsgDataNewPlayers RunningGame() {
    MsgDataNewPlayers m;
    m.players = ThreePlayers();
    m.gameNumber = 3;
    m.bank = 40;
    for (int i = 0; i < kCards; ++i)
        m.cards[static_cast<std::size_t>(i)] = {i % 3 == 0 ? 0u : 0x202u, SuitAt(i), RankAt(i),
                                                static_cast<std::uint8_t>(10 + i % 3)};
    return m;
}

Bytes RunningGameBytes() {
    std::vector<Field> fields = ThreePlayerFields(4);
    fields.push_back({0, {5}});
    fields.push_back({132, Le(3)});
    fields.push_back({136, Le(40)});
    Bytes bytes = With(Bytes(572, 0), fields);
    for (int i = 0; i < kCards; ++i) {
        const std::size_t at = 140 + 12 * static_cast<std::size_t>(i);
        if (i % 3 != 0)
            std::copy_n(Le(0x202).begin(), 4, bytes.begin() + static_cast<long>(at + 4));
        bytes[at + 8] = static_cast<std::uint8_t>(SuitAt(i));
        bytes[at + 9] = static_cast<std::uint8_t>(RankAt(i));
        bytes[at + 10] = static_cast<std::uint8_t>(10 + i % 3);
    }
    return bytes;
}

struct Case {
    const char* what;
    GameMessage message;
    Bytes bytes;
    // Bytes that are padding or reserved, which a reader ignores.
    std::vector<std::size_t> ignored;
};

std::vector<std::size_t> RecordPadding(std::size_t base) {
    std::vector<std::size_t> at{1, 2, 3};
    for (std::size_t r = 0; r < 4; ++r)
        for (std::size_t k = 29; k < 32; ++k)
            at.push_back(base + 32 * r + k);
    return at;
}

std::vector<std::size_t> RunningGamePadding() {
    std::vector<std::size_t> at = RecordPadding(4);
    for (std::size_t i = 0; i < kCards; ++i)
        for (std::size_t k : {0, 1, 2, 3, 11})
            at.push_back(140 + 12 * i + k);
    return at;
}

std::vector<Case> Cases() {
    const Bytes players3 = With(Table(132, {{0, {3}}}), ThreePlayerFields(4));
    const Bytes players4 = With(Table(132, {{0, {4}}}), ThreePlayerFields(4));
    const std::string longLine(40, 'x');
    return {
        {"ready question",
         MsgQueryReady{{0, 0x0A0B0C0D}},
         Table(12, {{0, {1}}, {8, Le(0x0A0B0C0D)}}),
         {1, 2, 3}},
        {"ready answer, reserved carried",
         MsgReady{{7, 0x11}},
         Table(12, {{0, {2}}, {4, Le(7)}, {8, Le(0x11)}}),
         {1, 2, 3}},
        {"players of a party", MsgInitPlayers{{ThreePlayers()}}, players3, RecordPadding(4)},
        {"players with the new ones", MsgInitNewPlayers{{ThreePlayers()}}, players4,
         RecordPadding(4)},
        {"running game", RunningGame(), RunningGameBytes(), RunningGamePadding()},
        {"new players list", MsgReInitPlayers{}, {6}, {}},
        {"new party", MsgNewParty{200}, Table(8, {{0, {7}}, {4, Le(200)}}), {1, 2, 3}},
        {"next game", MsgNextGame{}, {8}, {}},
        {"deal", Deal(), DealBytes(), {1, 2, 3}},
        {"whose turn",
         MsgGoPlayer{0xFFFFFFFE},
         Table(8, {{0, {10}}, {4, Le(0xFFFFFFFE)}}),
         {1, 2, 3}},
        {"card laid",
         MsgGoCard{5, 4, 9},
         Table(12, {{0, {11}}, {4, Le(5)}, {8, {4, 9}}}),
         {1, 2, 3, 10, 11}},
        {"roll", MsgRoll{}, {12}, {}},
        {"chat line",
         MsgPlayersChat{5, "Привет"},
         Table(40, {{0, {13}}, {4, Le(5)}, {8, {30, 0xCF, 0xF0, 0xE8, 0xE2, 0xE5, 0xF2}}}),
         {1, 2, 3, 39}},
        {"chat line cut to 28 characters",
         MsgPlayersChat{6, longLine},
         Table(40, {{0, {13}}, {4, Le(6)}, {8, {30}}, {9, Bytes(28, 'x')}}),
         {1, 2, 3, 39}},
        {"stop", MsgStopProcess{}, {14}, {}},
    };
}

// Parsing from a buffer of exactly these bytes on the heap, so that a read past them is seen.
std::optional<GameMessage> ParseExactly(const Bytes& bytes) {
    auto copy = std::make_unique<std::uint8_t[]>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), copy.get());
    return Parse(std::span<const std::uint8_t>(copy.get(), bytes.size()));
}

TEST(GameMessageTest, EveryMessageIsBuiltAsItsTableAndParsedIgnoringPaddingAndExtraBytes) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Build(c.message), c.bytes);
        EXPECT_EQ(SizeOf(CodeOf(c.message)), c.bytes.size());
        Bytes received = c.bytes;
        for (std::size_t at : c.ignored)
            received[at] = 0xEE;
        received.insert(received.end(), {0xAB, 0xCD});
        const std::optional<GameMessage> parsed = ParseExactly(received);
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(parsed->index(), c.message.index());
        // The builder's bytes are pinned above, so building what was parsed shows every field.
        EXPECT_EQ(Build(*parsed), c.bytes);
    }
}

TEST(GameMessageTest, TheTextsThatArriveAreReadUpToTheirZeroByte) {
    const auto chat = ParseExactly(Table(40, {{0, {13}}, {4, Le(5)}, {9, {0xC0, 0, 'x'}}}));
    ASSERT_TRUE(chat.has_value());
    EXPECT_EQ(std::get<MsgPlayersChat>(*chat).text, "А");
    Bytes players = With(Table(132, {{0, {3}}}), ThreePlayerFields(4));
    std::fill_n(players.begin() + 4, 12, 'y'); // the host's name without its zero byte
    const auto list = ParseExactly(players);
    ASSERT_TRUE(list.has_value());
    EXPECT_STREQ(std::get<MsgInitPlayers>(*list).players[0].name, "yyyyyyyyyyy");
}

TEST(GameMessageTest, AMessageCutShortAnywhereOrOfAnUnknownCodeIsDropped) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.what);
        for (std::size_t size = 0; size < c.bytes.size(); ++size)
            EXPECT_FALSE(
                ParseExactly(Bytes(c.bytes.begin(), c.bytes.begin() + static_cast<long>(size))))
                << size << " bytes";
    }
    for (int code : {0, 15, 16, 127, 128, 255}) {
        Bytes bytes(600, 0);
        bytes[0] = static_cast<std::uint8_t>(code);
        EXPECT_FALSE(ParseExactly(bytes)) << code;
    }
}

TEST(GameMessageTest, ContentsNoHonestPeerSendsAreDropped) {
    struct Broken {
        const char* what;
        Bytes bytes;
    };
    auto deal = [](std::initializer_list<Field> fields) { return With(DealBytes(), fields); };
    auto game = [](std::initializer_list<Field> fields) {
        return With(RunningGameBytes(), fields);
    };
    const std::vector<Broken> broken{
        {"a deal naming a card twice", deal({{9, {4}}, {45, {9}}})},
        {"a deal with suit 5", deal({{8, {5}}})},
        {"a deal with rank 0", deal({{44, {0}}})},
        {"a deal of 0xFF bytes", Table(80, {{0, {9}}, {8, Bytes(72, 0xFF)}})},
        {"a card in state 13", game({{140 + 10, {13}}})},
        {"a card in state 9", game({{140 + 12 + 10, {9}}})},
        {"a card named twice", game({{140 + 12 + 8, {4}}, {140 + 12 + 9, {9}}})},
        {"a card of rank 10", game({{140 + 9, {10}}})},
        {"a chat text without its zero byte", Table(40, {{0, {13}}, {9, Bytes(30, 'x')}})},
    };
    for (const Broken& b : broken)
        EXPECT_FALSE(ParseExactly(b.bytes)) << b.what;
}

} // namespace
