// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tarvel/players/DataPlayer.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

// The fourteen game messages the peers exchange, as plain data: one struct per message type,
// in the order of their type codes, so that a message's code is its variant index + 1. The
// bytes of each are built and parsed in GameMessage.cpp, where each layout is described.
namespace gamemsg {

using PlayerId = std::uint32_t;
using Players = std::array<CDataPlayer, 4>;
constexpr int kCards = 36;
using CardBytes = std::array<std::int8_t, kCards>;

// What the ready question and its answer carry.
struct ReadyFields {
    std::uint32_t reserved = 0;
    PlayerId askerId = 0;
};
struct PlayersFields {
    Players players{};
};
struct CardRecord {
    PlayerId ownerId = 0;
    std::int8_t suit = 0;
    std::int8_t rank = 0;
    std::uint8_t state = 0;
};

struct MsgQueryReady : ReadyFields {};
struct MsgReady : ReadyFields {};
struct MsgInitPlayers : PlayersFields {};
struct MsgInitNewPlayers : PlayersFields {};
struct MsgDataNewPlayers {
    Players players{};
    std::int32_t gameNumber = 0;
    std::int32_t bank = 0;
    std::array<CardRecord, kCards> cards{};
};
struct MsgReInitPlayers {};
struct MsgNewParty {
    std::int32_t amountMoney = 0;
};
struct MsgNextGame {};
struct MsgDistrCards {
    PlayerId dealerId = 0;
    CardBytes suits{};
    CardBytes ranks{};
};
struct MsgGoPlayer {
    PlayerId playerId = 0;
};
struct MsgGoCard {
    PlayerId moverId = 0;
    std::int8_t suit = 0;
    std::int8_t rank = 0;
};
struct MsgRoll {};
struct MsgPlayersChat {
    PlayerId senderId = 0;
    // UTF-8; it travels in code page 1251, cut to kMaxChatChars characters.
    std::string text;
};
struct MsgStopProcess {};

using GameMessage =
    std::variant<MsgQueryReady, MsgReady, MsgInitPlayers, MsgInitNewPlayers, MsgDataNewPlayers,
                 MsgReInitPlayers, MsgNewParty, MsgNextGame, MsgDistrCards, MsgGoPlayer, MsgGoCard,
                 MsgRoll, MsgPlayersChat, MsgStopProcess>;

enum Code : std::uint8_t {
    msgQueryReady = 1,
    msgReady,
    msgInitPlayers,
    msgInitNewPlayers,
    msgDataNewPlayers,
    msgReInitPlayers,
    msgNewParty,
    msgNextGame,
    msgDistrCards,
    msgGoPlayer,
    msgGoCard,
    msgRoll,
    msgPlayersChat,
    msgStopProcess,
};
constexpr int kFirstCode = msgQueryReady;
constexpr int kLastCode = msgStopProcess;
static_assert(std::variant_size_v<GameMessage> == kLastCode);

constexpr std::size_t kMaxChatChars = 28;

inline int CodeOf(const GameMessage& message) {
    return static_cast<int>(message.index()) + kFirstCode;
}
// The size of a message of that code; 0 for a code that is not used.
std::size_t SizeOf(int code);

std::vector<std::uint8_t> Build(const GameMessage& message);
// Nothing for a message that is shorter than its type's size, of an unknown code, or whose
// contents no honest peer sends (see the layouts); bytes past the type's size are ignored.
std::optional<GameMessage> Parse(std::span<const std::uint8_t> bytes);

} // namespace gamemsg
