// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Marlink/net/GameMessage.h"

#include <optional>

class CDecoration;

// How the players and cards named in a game message land in this peer's own seats: every
// peer sits itself at seat 1 and the others in the host's cyclic order.
namespace seats {

// The first of seats 1 to numberPlayers whose record has that id; none when no seat has it,
// and the value the caller sets keeps its previous value.
std::optional<int> FindSeat(const CDecoration& table, gamemsg::PlayerId id);

// Copies every record whose playerId is not 0 into seats 1, 2, ... taking the records from
// the first with the local id on, wrapping from the last to the first; seats after the last
// one copied keep theirs. Gives the number of seats filled, or none, changing nothing, for
// a list without the local id.
std::optional<int> SeatPlayers(CDecoration& table, const gamemsg::Players& players,
                               gamemsg::PlayerId localId);

// The players who joined since: records numberPlayers to sessionPlayers - 1 (from 0) into the
// seats of the same index, never past the fourth.
void CopyNewPlayers(CDecoration& table, const gamemsg::Players& players, int sessionPlayers);

// The running game's cards onto the pack: each card takes the state of the record of the
// same suit and rank, and as owner the seat among 1 to filledSeats whose player has the
// record's ownerId (0 when none has, or for ownerId 0); an owned card's window goes to the
// top, a card on the table is turned face up.
void ApplyCards(CDecoration& table, const std::array<gamemsg::CardRecord, gamemsg::kCards>& cards,
                int filledSeats);

} // namespace seats
