// SPDX-License-Identifier: GPL-3.0-or-later
// The bytes of the game messages. Every message starts with its type code (byte 0); a message
// of more than one byte has 3 padding bytes after it, sent as 0 and ignored on reading, so its
// fields start at offset 4. Integers are 32-bit little-endian, cards are named by a signed
// suit byte (1 .. 4) and rank byte (1 .. 9). Each layout below gives the offsets of the whole
// message; Build writes the header and Parse checks the length and skips the header, so the
// functions of a layout handle the bytes from offset 4 on.
#include "Marlink/net/GameMessage.h"

#include "Marlink/net/PlayerRecord.h"
#include "platform/core/Cp1251.h"
#include "platform/net/ByteReader.h"
#include "platform/net/ByteWriter.h"

#include <algorithm>
#include <bit>
#include <bitset>
#include <type_traits>
#include <utility>

namespace gamemsg {

namespace {

using platform::net::ByteReader;
using platform::net::ByteWriter;

constexpr std::size_t kHeaderSize = 4;
constexpr std::size_t kChatField = 30;

// Sizes by code; 0 for the codes that are not used.
constexpr std::array<std::size_t, kLastCode + 1> kSizes{0, 12, 12, 132, 132, 572, 1, 8,
                                                        1, 80, 8,  12,  1,   40,  1};

std::uint32_t U32Of(std::int32_t value) {
    return std::bit_cast<std::uint32_t>(value);
}
std::int32_t I32(ByteReader& in) {
    return std::bit_cast<std::int32_t>(in.U32());
}
std::int8_t I8(ByteReader& in) {
    return static_cast<std::int8_t>(in.U8());
}
void I8(ByteWriter& out, std::int8_t value) {
    out.U8(static_cast<std::uint8_t>(value));
}

// True when the pairs (suits[i], ranks[i]) name each of the 36 cards exactly once.
bool EveryCardOnce(const CardBytes& suits, const CardBytes& ranks) {
    std::bitset<kCards> seen;
    for (std::size_t i = 0; i < kCards; ++i) {
        if (suits[i] < 1 || suits[i] > 4 || ranks[i] < 1 || ranks[i] > 9)
            return false;
        const std::size_t id = static_cast<std::size_t>((suits[i] - 1) * 9 + ranks[i] - 1);
        if (seen.test(id))
            return false;
        seen.set(id);
    }
    return true;
}

// Types 6, 8, 12, 14: the type byte alone.
template <class T>
requires std::is_empty_v<T>
void Write(ByteWriter& /*out*/, const T& /*m*/) {}
template <class T>
requires std::is_empty_v<T>
bool Read(ByteReader& /*in*/, T& /*m*/) {
    return true;
}

// Types 1 (ready question) and 2 (its answer), 12 bytes:
//   4  reserved, 0 in a question, anything in an answer
//   8  askerId, the player id of the asking peer, carried back unchanged
void Write(ByteWriter& out, const ReadyFields& m) {
    out.U32(m.reserved);
    out.U32(m.askerId);
}
bool Read(ByteReader& in, ReadyFields& m) {
    m.reserved = in.U32();
    m.askerId = in.U32();
    return true;
}

// The four player records of types 3, 4 and 5, from offset 4: 4 records of 32 bytes
// (PlayerRecord.h) in the host's seat order, record 0 the host's; records not filled are
// zero. Names that fill their field are cut by the record's reader.
void WritePlayers(ByteWriter& out, const Players& players) {
    for (const CDataPlayer& record : players)
        WritePlayerRecord(out, record);
}
void ReadPlayers(ByteReader& in, Players& players) {
    for (CDataPlayer& record : players)
        record = ReadPlayerRecord(in);
}

// Types 3 (the players of a party) and 4 (with the players who joined since), 132 bytes:
//   4  the 4 player records
void Write(ByteWriter& out, const PlayersFields& m) {
    WritePlayers(out, m.players);
}
bool Read(ByteReader& in, PlayersFields& m) {
    ReadPlayers(in, m.players);
    return true;
}

// Type 5, the running game for players who joined during a party, 572 bytes:
//   4    the 4 player records
//   132  gameNumber     136  bank, the amount in the bank
//   140  36 card records of 12 bytes in the host's pack order, each:
//        +0 reserved byte, 0   +1 3 bytes of padding, 0   +4 ownerId, the player id of the
//        card's owner or 0   +8 suit   +9 rank   +10 state (10 pack, 11 table, 12 hand)
//        +11 1 byte of padding, 0
// Dropped unless every record names a card in range with a known state and every card once.
void Write(ByteWriter& out, const MsgDataNewPlayers& m) {
    WritePlayers(out, m.players);
    out.U32(U32Of(m.gameNumber));
    out.U32(U32Of(m.bank));
    for (const CardRecord& card : m.cards) {
        out.Zeros(4);
        out.U32(card.ownerId);
        I8(out, card.suit);
        I8(out, card.rank);
        out.U8(card.state);
        out.Zeros(1);
    }
}
bool Read(ByteReader& in, MsgDataNewPlayers& m) {
    ReadPlayers(in, m.players);
    m.gameNumber = I32(in);
    m.bank = I32(in);
    CardBytes suits{};
    CardBytes ranks{};
    bool statesKnown = true;
    for (std::size_t i = 0; i < kCards; ++i) {
        CardRecord& card = m.cards[i];
        in.Skip(4);
        card.ownerId = in.U32();
        suits[i] = card.suit = I8(in);
        ranks[i] = card.rank = I8(in);
        card.state = in.U8();
        in.Skip(1);
        statesKnown = statesKnown && card.state >= 10 && card.state <= 12;
    }
    return statesKnown && EveryCardOnce(suits, ranks);
}

// Type 7, a new party, 8 bytes:
//   4  amountMoney, the starting capital of the sender's table
void Write(ByteWriter& out, const MsgNewParty& m) {
    out.U32(U32Of(m.amountMoney));
}
bool Read(ByteReader& in, MsgNewParty& m) {
    m.amountMoney = I32(in);
    return true;
}

// Type 9, the deal, 80 bytes:
//   4   dealerId, the sender's own player id
//   8   36 suit bytes of the pack indices 0 to 35 after the sender's shuffle
//   44  36 rank bytes of the same cards
// Dropped unless the two arrays name each of the 36 cards exactly once.
void Write(ByteWriter& out, const MsgDistrCards& m) {
    out.U32(m.dealerId);
    for (std::int8_t suit : m.suits)
        I8(out, suit);
    for (std::int8_t rank : m.ranks)
        I8(out, rank);
}
bool Read(ByteReader& in, MsgDistrCards& m) {
    m.dealerId = in.U32();
    for (std::int8_t& suit : m.suits)
        suit = I8(in);
    for (std::int8_t& rank : m.ranks)
        rank = I8(in);
    return EveryCardOnce(m.suits, m.ranks);
}

// Type 10, whose turn it is, 8 bytes:
//   4  the player id of the seat in the sender's currentPlayer
void Write(ByteWriter& out, const MsgGoPlayer& m) {
    out.U32(m.playerId);
}
bool Read(ByteReader& in, MsgGoPlayer& m) {
    m.playerId = in.U32();
    return true;
}

// Type 11, a card laid, 12 bytes:
//   4  moverId, the sender's own player id   8  suit   9  rank   10  2 bytes of padding, 0
void Write(ByteWriter& out, const MsgGoCard& m) {
    out.U32(m.moverId);
    I8(out, m.suit);
    I8(out, m.rank);
    out.Zeros(2);
}
bool Read(ByteReader& in, MsgGoCard& m) {
    m.moverId = in.U32();
    m.suit = I8(in);
    m.rank = I8(in);
    in.Skip(2);
    return true;
}

// Type 13, a chat line, 40 bytes:
//   4   senderId, the sender's own player id
//   8   textSize, 30: the size of the text field
//   9   the text, code page 1251, at most 28 characters, then a zero byte; the rest is zero
//   39  1 byte of padding, 0
// Dropped when no zero byte ends the text inside its field.
void Write(ByteWriter& out, const MsgPlayersChat& m) {
    std::string text = platform::Utf8ToCp1251(m.text);
    text = text.substr(0, std::min(text.find('\0'), kMaxChatChars));
    out.U32(m.senderId);
    out.U8(static_cast<std::uint8_t>(kChatField));
    out.Bytes(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    out.Zeros(kChatField - text.size() + 1);
}
bool Read(ByteReader& in, MsgPlayersChat& m) {
    m.senderId = in.U32();
    in.Skip(1);
    const std::span<const std::uint8_t> field = in.Bytes(kChatField);
    in.Skip(1);
    const auto end = std::find(field.begin(), field.end(), 0);
    if (end == field.end())
        return false;
    m.text = platform::Cp1251ToUtf8(std::string(field.begin(), end));
    return true;
}

template <std::size_t I> std::optional<GameMessage> ParseAs(ByteReader& in) {
    std::variant_alternative_t<I, GameMessage> m{};
    if (!Read(in, m) || !in.Done())
        return std::nullopt;
    return GameMessage(std::in_place_index<I>, std::move(m));
}

using Parser = std::optional<GameMessage> (*)(ByteReader&);

template <std::size_t... I>
constexpr std::array<Parser, sizeof...(I)> Parsers(std::index_sequence<I...>) {
    return {&ParseAs<I>...};
}
constexpr auto kParsers = Parsers(std::make_index_sequence<std::variant_size_v<GameMessage>>{});

} // namespace

std::size_t SizeOf(int code) {
    return code >= kFirstCode && code <= kLastCode ? kSizes[static_cast<std::size_t>(code)] : 0;
}

std::vector<std::uint8_t> Build(const GameMessage& message) {
    const int code = CodeOf(message);
    ByteWriter out;
    out.U8(static_cast<std::uint8_t>(code));
    if (SizeOf(code) > 1)
        out.Zeros(kHeaderSize - 1);
    std::visit([&out](const auto& m) { Write(out, m); }, message);
    return out.Take();
}

std::optional<GameMessage> Parse(std::span<const std::uint8_t> bytes) {
    if (bytes.empty())
        return std::nullopt;
    const int code = bytes[0];
    const std::size_t size = SizeOf(code);
    if (size == 0 || bytes.size() < size)
        return std::nullopt;
    ByteReader in(bytes.first(size));
    in.Skip(std::min(size, kHeaderSize));
    return kParsers[static_cast<std::size_t>(code - kFirstCode)](in);
}

} // namespace gamemsg
