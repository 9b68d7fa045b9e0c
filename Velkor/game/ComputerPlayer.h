#pragma once

#include "Velkor/game/PlayableCard.h"
#include "tarvel/table/Decoration.h"

#include <vector>

// The computer opponents' choice. In the difficult game the lowest weight goes first and the
// weights are recomputed at every deal from what each player holds in each suit.
namespace ComputerPlayer {

void ComputeWeights(CDecoration& table);
void AdjustSuitWeights(CDecoration& table, int player, int suit);
// Stable sort by weight (ascending when difficult, descending otherwise); returns the first
// entry. The list must not be empty.
PlayableCard ChooseCard(std::vector<PlayableCard>& playable, bool difficult);
// The card in the player's hand, in pack order, that matches the entry; null if none.
CCard* FindHandCard(const CDecoration& table, int player, const PlayableCard& entry);

} // namespace ComputerPlayer
