// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/PlayableCard.h"
#include "tarvel/table/Decoration.h"

#include <vector>

// The computer opponents' choice. In the difficult game the lowest weight goes first and the
// weights are recomputed at every deal from what each player holds in each suit.
namespace ComputerPlayer {

// Base weights for all 36 cards, then AdjustSuitWeights for every seat and suit.
void ComputeWeights(CDecoration& table);
// Lowers the weights of the player's eight, nine, ten and jack of the suit by what he holds
// in it. A player or suit that holds nothing changes nothing.
void AdjustSuitWeights(CDecoration& table, int player, int suit);
// Stable sort by weight (ascending when difficult, descending otherwise); returns the first
// entry. An empty list gives the entry {0, 0, 0}, which matches no card.
PlayableCard ChooseCard(std::vector<PlayableCard>& playable, bool difficult);
// The card in the player's hand, in pack order, that matches the entry; null if none.
CCard* FindHandCard(const CDecoration& table, int player, const PlayableCard& entry);

} // namespace ComputerPlayer
