// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/GameRules.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

constexpr int kNine = 4;
constexpr int kOpeningSuit = 4;

template <class Visit> void ForEachCard(const CPack& pack, Visit visit) {
    for (int i = 0, count = pack.GetNumberCardsInPack(); i < count; ++i)
        if (CCard* card = pack.GetCard(i))
            visit(*card);
}

bool IsCardCode(int suit, int rank) {
    return suit >= 1 && suit <= 4 && rank >= 1 && rank <= 9;
}

int Slot(int suit, int rank) {
    return (suit - 1) * 9 + rank - 1;
}

bool InHand(const CCard& card, int player) {
    return card.state == CCard::kInHand && card.owner == player;
}

std::int8_t ToByte(int value) {
    return static_cast<std::int8_t>(std::clamp<int>(value, std::numeric_limits<std::int8_t>::min(),
                                                    std::numeric_limits<std::int8_t>::max()));
}

PlayableCard EntryOf(const CCard& card) {
    return {ToByte(card.suit), ToByte(card.rank), ToByte(card.weight)};
}

int SaturatedSum(int a, int b) {
    long long sum = static_cast<long long>(a) + b;
    return static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
}

} // namespace

int CGameRules::Seats() const {
    return std::clamp(table.numberPlayers, 1, CDecoration::kMaxPlayers);
}

bool CGameRules::IsSeat(int seat) const {
    return seat >= 1 && seat <= Seats();
}

bool CGameRules::IsTableEmpty() const {
    bool empty = true;
    ForEachCard(table.pack,
                [&](const CCard& card) { empty = empty && card.state != CCard::kOnTable; });
    return empty;
}

CCard* CGameRules::FindHandCard(const CDecoration& table, int player, int suit, int rank) {
    for (int i = 0, count = table.pack.GetNumberCardsInPack(); i < count; ++i) {
        CCard* card = table.pack.GetCard(i);
        if (card && InHand(*card, player) && card->suit == suit && card->rank == rank)
            return card;
    }
    return nullptr;
}

bool CGameRules::HasNoCards(int player) const {
    bool none = true;
    ForEachCard(table.pack, [&](const CCard& card) { none = none && !InHand(card, player); });
    return none;
}

bool CGameRules::NextPlayer() {
    bool tableEmpty = IsTableEmpty();
    playableCards.clear();
    if (gameNumber == 1 && tableEmpty) {
        // The holder of the nine of suit 4 opens the party, with that nine only.
        for (int seat = 1; seat <= Seats(); ++seat)
            if (const CCard* nine = FindHandCard(table, seat, kOpeningSuit, kNine)) {
                currentPlayer = seat;
                playableCards.push_back(EntryOf(*nine));
                return true;
            }
        return false;
    }
    currentPlayer = IsSeat(currentPlayer + 1) ? currentPlayer + 1 : 1;
    return false;
}

CGameRules::HandIndex CGameRules::IndexHand(int player) const {
    HandIndex hand{};
    ForEachCard(table.pack, [&](const CCard& card) {
        if (InHand(card, player) && IsCardCode(card.suit, card.rank) &&
            !hand[Slot(card.suit, card.rank)])
            hand[Slot(card.suit, card.rank)] = &card;
    });
    return hand;
}

void CGameRules::AppendPassEntries(const HandIndex& hand, int rankStep) {
    ForEachCard(table.pack, [&](const CCard& onTable) {
        int rank = onTable.rank + rankStep;
        if (onTable.state != CCard::kOnTable || !IsCardCode(onTable.suit, rank))
            return;
        if (const CCard* card = hand[Slot(onTable.suit, rank)])
            playableCards.push_back(EntryOf(*card));
    });
}

bool CGameRules::BuildPlayableCards(int player) {
    playableCards.clear();
    playableCards.reserve(kMaxPlayable);
    HandIndex hand = IndexHand(player);
    AppendPassEntries(hand, -1);
    AppendPassEntries(hand, +1);
    ForEachCard(table.pack, [&](const CCard& card) {
        if (InHand(card, player) && card.rank == kNine)
            playableCards.push_back(EntryOf(card));
    });
    return !playableCards.empty();
}

bool CGameRules::IsPartyOver(int bank, int firstSeat) const {
    const int seats = Seats();
    const int first = IsSeat(firstSeat) ? firstSeat : 1;
    for (int k = 0; k < seats; ++k) {
        const int seat = (first - 1 + k) % seats + 1;
        int money = table.Player(seat).GetMoney();
        if (money > 0)
            continue;
        // Only the first seat out of money counts: the winner is saved by what the bank pays.
        return !(seat == currentPlayer && static_cast<long long>(bank) + money > 0);
    }
    return false;
}

CGameRules::Choice CGameRules::CheckUserChoice(const CCard* card) const {
    if (!card)
        return Choice::Ignored;
    for (int seat = 1; seat <= Seats(); ++seat)
        if (HasNoCards(seat))
            return Choice::Ignored;
    if (!InHand(*card, 1) || currentPlayer != 1 || playableCards.empty())
        return Choice::Ignored;
    return IsPlayable(*card) ? Choice::Accepted : Choice::Refused;
}

bool CGameRules::IsPlayable(const CCard& card) const {
    return std::any_of(playableCards.begin(), playableCards.end(), [&](const PlayableCard& e) {
        return e.suit == card.suit && e.rank == card.rank;
    });
}

bool CGameRules::LayCard(CCard& card) {
    if (card.state != CCard::kInHand)
        return false;
    card.state = CCard::kOnTable;
    if (HasNoCards(card.owner))
        return true;
    playableCards.clear();
    return false;
}

void CGameRules::AddMoney(int seat, int amount) {
    CPlayer& player = table.Player(seat);
    player.SetMoney(SaturatedSum(player.GetMoney(), amount));
}

void CGameRules::PayStake(int seat, int& bank) {
    if (!IsSeat(seat))
        return;
    AddMoney(seat, -kStake);
    bank = SaturatedSum(bank, kStake);
}

bool CGameRules::Roll(int seat, int& bank) {
    if (!IsSeat(seat))
        return false;
    CPlayer& player = table.Player(seat);
    player.SetNumberRoll(SaturatedSum(player.GetNumberRoll(), 1));
    // A player out of money still loses the stake, but the bank gets nothing from him.
    bool paysBank = player.GetMoney() > 0;
    AddMoney(seat, -kStake);
    if (paysBank)
        bank = SaturatedSum(bank, kStake);
    return paysBank;
}

bool CGameRules::PayOutStep(int winner, int& bank) {
    if (!IsSeat(winner) || bank < kStake)
        return false;
    bank -= kStake;
    AddMoney(winner, kStake);
    return true;
}
