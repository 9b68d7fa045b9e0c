// SPDX-License-Identifier: GPL-3.0-or-later
#include "Velkor/game/ComputerPlayer.h"

#include "game/GameRules.h"

#include <algorithm>
#include <array>

namespace ComputerPlayer {
namespace {

enum Rank { kSix = 1, kSeven, kEight, kNine, kTen, kJack, kQueen, kKing, kAce };

// held[r] is 1 when the player holds rank r of the suit, else 0 (index 0 unused).
using Held = std::array<int, kAce + 1>;

Held HeldRanks(const CDecoration& table, int player, int suit) {
    Held held{};
    for (int i = 0, count = table.pack.GetNumberCardsInPack(); i < count; ++i) {
        const CCard* card = table.pack.GetCard(i);
        if (card && card->state == CCard::kInHand && card->owner == player && card->suit == suit &&
            card->rank >= kSix && card->rank <= kAce)
            held[card->rank] = 1;
    }
    return held;
}

// High cards held far above the nine make the nine and the ten lighter, so that the
// difficult game lays them early and opens the way up. The jack case is 3 - [ten], not the
// 4 - [ten] that the other cases would suggest.
int UpperValue(const Held& h) {
    if (h[kAce])
        return 7 - h[kKing] - h[kQueen] - h[kJack] - h[kTen];
    if (h[kKing])
        return 6 - h[kQueen] - h[kJack] - h[kTen];
    if (h[kQueen])
        return 5 - h[kJack] - h[kTen];
    if (h[kJack])
        return 3 - h[kTen];
    return 0;
}

// The same below the nine, for the eight and the nine.
int LowerValue(const Held& h) {
    if (h[kSix])
        return 3 - h[kSeven] - h[kEight];
    if (h[kSeven])
        return 2 - h[kEight];
    return 0;
}

} // namespace

void ComputeWeights(CDecoration& table) {
    for (int i = 0, count = table.pack.GetNumberCardsInPack(); i < count; ++i)
        if (CCard* card = table.pack.GetCard(i))
            card->weight = CCard::BaseWeight(card->rank);
    int seats = std::clamp(table.numberPlayers, 1, CDecoration::kMaxPlayers);
    for (int player = 1; player <= seats; ++player)
        for (int suit = 1; suit <= 4; ++suit)
            AdjustSuitWeights(table, player, suit);
}

void AdjustSuitWeights(CDecoration& table, int player, int suit) {
    Held held = HeldRanks(table, player, suit);
    int upper = UpperValue(held);
    int lower = LowerValue(held);
    for (int i = 0, count = table.pack.GetNumberCardsInPack(); i < count; ++i) {
        CCard* card = table.pack.GetCard(i);
        if (!card || card->state != CCard::kInHand || card->owner != player || card->suit != suit)
            continue;
        switch (card->rank) {
        case kEight:
            card->weight -= lower;
            break;
        case kNine:
            card->weight -= upper + lower;
            break;
        case kTen:
            card->weight -= upper;
            break;
        case kJack:
            card->weight -= upper > 1 ? 2 : 0;
            break;
        default:
            break;
        }
    }
}

PlayableCard ChooseCard(std::vector<PlayableCard>& playable, bool difficult) {
    if (playable.empty())
        return {0, 0, 0};
    std::stable_sort(playable.begin(), playable.end(),
                     [difficult](const PlayableCard& a, const PlayableCard& b) {
                         return difficult ? a.weight < b.weight : a.weight > b.weight;
                     });
    return playable.front();
}

CCard* FindHandCard(const CDecoration& table, int player, const PlayableCard& entry) {
    return CGameRules::FindHandCard(table, player, entry.suit, entry.rank);
}

} // namespace ComputerPlayer
