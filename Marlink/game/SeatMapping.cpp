// SPDX-License-Identifier: GPL-3.0-or-later
#include "Marlink/game/SeatMapping.h"

#include "tarvel/table/Decoration.h"

#include <algorithm>

namespace seats {

namespace {

constexpr int kSeats = 4;

std::optional<int> SeatAmong(const CDecoration& table, int last, gamemsg::PlayerId id) {
    for (int seat = 1; seat <= std::min(last, kSeats); ++seat)
        if (table.Player(seat).data.playerId == id)
            return seat;
    return std::nullopt;
}

} // namespace

std::optional<int> FindSeat(const CDecoration& table, gamemsg::PlayerId id) {
    return SeatAmong(table, table.numberPlayers, id);
}

std::optional<int> SeatPlayers(CDecoration& table, const gamemsg::Players& players,
                               gamemsg::PlayerId localId) {
    const auto local =
        std::find_if(players.begin(), players.end(),
                     [localId](const CDataPlayer& r) { return r.playerId == localId; });
    if (localId == 0 || local == players.end())
        return std::nullopt;
    const auto first = static_cast<std::size_t>(local - players.begin());
    int seat = 0;
    for (std::size_t step = 0; step < players.size(); ++step) {
        const CDataPlayer& record = players[(first + step) % players.size()];
        if (record.playerId != 0)
            table.Player(++seat).CopyDataPlayer(record);
    }
    return seat;
}

void CopyNewPlayers(CDecoration& table, const gamemsg::Players& players, int sessionPlayers) {
    const int last = std::min(sessionPlayers, kSeats);
    for (int index = std::max(table.numberPlayers, 0); index < last; ++index)
        table.Player(index + 1).CopyDataPlayer(players[static_cast<std::size_t>(index)]);
}

void ApplyCards(CDecoration& table, const std::array<gamemsg::CardRecord, gamemsg::kCards>& cards,
                int filledSeats) {
    for (int k = 0; k < table.pack.GetNumberCardsInPack(); ++k) {
        CCard& card = *table.pack.GetCard(k);
        const auto record = std::find_if(cards.begin(), cards.end(), [&card](const auto& r) {
            return r.suit == card.suit && r.rank == card.rank;
        });
        if (record == cards.end())
            continue;
        card.state = record->state;
        const std::optional<int> owner =
            record->ownerId == 0 ? std::nullopt : SeatAmong(table, filledSeats, record->ownerId);
        card.owner = owner.value_or(0);
        if (owner)
            card.BringToTop();
        if (card.state == CCard::kOnTable)
            card.CardClose(false);
    }
}

} // namespace seats
