// SPDX-License-Identifier: GPL-3.0-or-later
#include "Marlink/game/QueuedMessage.h"

#include "tarvel/table/Decoration.h"

#include <algorithm>

using namespace gamemsg;

namespace {

constexpr int kSeats = 4;

// Seats 1 to count in records 0 to count - 1; the others stay zero.
Players SeatRecords(const CDecoration& table, int count) {
    Players players{};
    for (int seat = 1; seat <= std::min(count, kSeats); ++seat)
        players[static_cast<std::size_t>(seat - 1)] = table.Player(seat).data;
    return players;
}

PlayerId IdAt(const CDecoration& table, int seat) {
    return seat >= 1 && seat <= kSeats ? table.Player(seat).data.playerId : 0;
}

MsgDataNewPlayers RunningGame(const CDecoration& table, const FlushState& state) {
    MsgDataNewPlayers m;
    m.players = SeatRecords(table, state.sessionPlayers);
    m.gameNumber = state.gameNumber;
    m.bank = table.bank.GetMoney();
    for (int k = 0; k < std::min(table.pack.GetNumberCardsInPack(), kCards); ++k) {
        const CCard& card = *table.pack.GetCard(k);
        m.cards[static_cast<std::size_t>(k)] = {
            IdAt(table, card.owner), static_cast<std::int8_t>(card.suit),
            static_cast<std::int8_t>(card.rank), static_cast<std::uint8_t>(card.state)};
    }
    return m;
}

MsgDistrCards Deal(CDecoration& table, PlayerId dealer) {
    MsgDistrCards m;
    m.dealerId = dealer;
    table.pack.ShufflePack(m.suits, m.ranks);
    return m;
}

std::optional<GameMessage> CardLaid(const CDecoration& table, const FlushState& state) {
    if (state.clickedCard == nullptr)
        return std::nullopt;
    return MsgGoCard{IdAt(table, state.currentPlayer),
                     static_cast<std::int8_t>(state.clickedCard->suit),
                     static_cast<std::int8_t>(state.clickedCard->rank)};
}

} // namespace

std::optional<GameMessage> BuildQueued(int code, CDecoration& table, const FlushState& state) {
    if ((code == msgInitPlayers || code == msgInitNewPlayers || code == msgDataNewPlayers) &&
        !state.host)
        return std::nullopt;
    switch (code) {
    case msgInitPlayers:
        return MsgInitPlayers{{SeatRecords(table, table.numberPlayers)}};
    case msgInitNewPlayers:
        return MsgInitNewPlayers{{SeatRecords(table, state.sessionPlayers)}};
    case msgDataNewPlayers:
        return RunningGame(table, state);
    case msgReInitPlayers:
        return MsgReInitPlayers{};
    case msgNewParty:
        return MsgNewParty{table.amountMoney};
    case msgNextGame:
        return MsgNextGame{};
    case msgDistrCards:
        return Deal(table, state.localId);
    case msgGoPlayer:
        return MsgGoPlayer{IdAt(table, state.currentPlayer)};
    case msgGoCard:
        return CardLaid(table, state);
    case msgRoll:
        return MsgRoll{};
    default:
        return std::nullopt;
    }
}
