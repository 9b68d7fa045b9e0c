#pragma once

#include "platform/core/Point.h"
#include "platform/core/Size.h"
#include "tarvel/cards/Pack.h"
#include "tarvel/players/Player.h"

#include <array>
#include <string>

// The table: owns the pack and the four players, lays out the table slots, the seats and the
// hands for the view's client size, deals and checks the deal.
class CDecoration {
public:
    static constexpr int kMaxPlayers = 4;

    // Geometry.
    void OnSize(int cx, int cy);
    void SetTableCoordinate();
    platform::Point GetTableCardsPos(int suit, int rank) const;
    platform::Size GetTableCardSize() const;
    platform::Point GetPlayersCardPos(int seat, int count, int index) const;
    platform::Point GetBankPos() const { return bankPos; }

    // Dealing and hand arrangement.
    void DoDistr(int first);
    void RightPlayerCards(int seat);
    int GetNumberPlayerCards(int seat) const;
    // True when the deal must be repeated (four nines or four aces in one hand); the hands
    // concerned are opened and DealMessage() holds the text shown to the user.
    bool Check4Nine4Tuz();
    const std::string& DealMessage() const { return dealMessage; }

    CPlayer& Player(int seat) { return players[seat - 1]; }
    const CPlayer& Player(int seat) const { return players[seat - 1]; }

    CPack pack;
    std::array<CPlayer, kMaxPlayers> players;
    int numberPlayers = 4;

private:
    void RightUserCards();
    enum class Side { Bottom, Left, Top, Right };
    Side SeatSide(int seat) const;

    std::array<platform::Point, CPack::kCards> tableSlots{};
    int tableCardWidth = CCard::kWidth;
    int tableCardHeight = CCard::kHeight;
    int clientWidth = 0;
    int clientHeight = 0;
    platform::Point bankPos;
    std::string dealMessage;
};
