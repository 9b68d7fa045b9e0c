// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/PlayableCard.h"
#include "tarvel/table/Decoration.h"

#include <array>
#include <vector>

// The rules of the game over the table's cards and players: who moves, which cards may be
// laid, rolls, stakes and the end of a game and a party. No window, timer or thread: the game
// controllers drive it and animate what it decides. The bank amount is kept by the caller.
//
// The number of seats is the table's numberPlayers, read at every call and taken as 1 when
// below and 4 when above. Seats that come from outside get these answers: a number that is
// no seat holds no cards (HasNoCards true, an empty playable list); money moves for it move
// nothing (Roll and PayOutStep give false); NextPlayer turns any currentPlayer that is not a seat
// into seat 1 on its next step; IsPartyOver never takes a currentPlayer that is not a seat for the
// winner. Money saturates at the limits of int instead of overflowing.
class CGameRules {
public:
    static constexpr int kStake = 10;
    static constexpr int kMaxPlayable = 8;
    static constexpr const char* kRefusedText = "Этой картой ходить нельзя!";

    explicit CGameRules(CDecoration& table) : table(table) {}

    bool HasNoCards(int player) const;
    // True when it fixed the opening move of a party; otherwise advances currentPlayer. A
    // first game without the nine of suit 4 in a hand returns false and moves no one.
    bool NextPlayer();
    bool BuildPlayableCards(int player);
    // The seats are gone through from firstSeat on, round the table; a seat out of range
    // starts at 1.
    bool IsPartyOver(int bank, int firstSeat = 1) const;
    // No card lies on the table.
    bool IsTableEmpty() const;

    // The user's pick: accepted, refused with kRefusedText, or ignored without a word (also
    // for no card at all).
    enum class Choice { Accepted, Refused, Ignored };
    Choice CheckUserChoice(const CCard* card) const;
    // True when the list has an entry of the card's suit and rank.
    bool IsPlayable(const CCard& card) const;
    // The card leaves the hand for the table; true when it was the mover's last card (the
    // list is then kept), otherwise the list is emptied for the next turn. A card that is
    // not in a hand is left as it is, with false.
    bool LayCard(CCard& card);

    // Money moves, one step of 10 each. The stake is paid whatever the money is; a roll pays
    // into the bank only from money above 0 and returns whether the bank received it.
    void PayStake(int seat, int& bank);
    bool Roll(int seat, int& bank);
    // One step of the payout to the winner; false (and nothing moves) once the bank holds
    // less than a stake.
    bool PayOutStep(int winner, int& bank);

    // The card of that suit and rank in the player's hand, or null.
    static CCard* FindHandCard(const CDecoration& table, int player, int suit, int rank);

    int currentPlayer = 0;
    int gameNumber = 0;
    std::vector<PlayableCard> playableCards;

private:
    int Seats() const;
    bool IsSeat(int seat) const;
    // The player's hand cards by (suit - 1) * 9 + rank - 1, so that a pass over the table
    // looks each neighbour up instead of scanning the hand again.
    using HandIndex = std::array<const CCard*, CPack::kCards>;
    HandIndex IndexHand(int player) const;
    void AppendPassEntries(const HandIndex& hand, int rankStep);
    void AddMoney(int seat, int amount);

    CDecoration& table;
};
