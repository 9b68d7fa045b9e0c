#pragma once

#include "platform/core/Point.h"
#include "platform/core/Size.h"
#include "tarvel/cards/Pack.h"
#include "tarvel/players/Player.h"

#include <algorithm>
#include <array>
#include <string>

// The table: owns the pack and the four players, lays out the table slots, the seats and the
// hands for the view's client size, deals and checks the deal.
class CDecoration {
public:
    static constexpr int kMaxPlayers = 4;

    // Geometry. A numberPlayers above 4 is laid out as 4: the table has four seats.
    void OnSize(int cx, int cy);
    void SetTableCoordinate();
    // (0, 0) for a suit outside 1 .. 4 or a rank outside 1 .. 9.
    platform::Point GetTableCardsPos(int suit, int rank) const;
    platform::Size GetTableCardSize() const;
    // (0, 0) for an empty hand (count 0 or less) and for a seat that has no place at the
    // table; (100, 100) while numberPlayers is below 1.
    platform::Point GetPlayersCardPos(int seat, int count, int index) const;
    platform::Point GetBankPos() const { return bankPos; }

    // Dealing and hand arrangement.
    // Deals the pack from seat first on. Deals nothing unless numberPlayers is 2 .. 4 and
    // first is one of its seats.
    void DoDistr(int first);
    // A seat without a place at the table keeps its cards where they are.
    void RightPlayerCards(int seat);
    int GetNumberPlayerCards(int seat) const;
    // True when the deal must be repeated (four nines or four aces in one hand); the hands
    // concerned are opened and DealMessage() holds the text shown to the user (empty when the
    // deal stands).
    bool Check4Nine4Tuz();
    const std::string& DealMessage() const { return dealMessage; }

    // Seats outside 1 .. 4 are taken as the nearest seat, so no caller reads past the table.
    CPlayer& Player(int seat) { return players[SeatIndex(seat)]; }
    const CPlayer& Player(int seat) const { return players[SeatIndex(seat)]; }

    CPack pack;
    std::array<CPlayer, kMaxPlayers> players;
    int numberPlayers = 4;

private:
    static std::size_t SeatIndex(int seat) {
        return static_cast<std::size_t>(std::clamp(seat, 1, kMaxPlayers) - 1);
    }
    void RightUserCards();
    enum class Side { Bottom, Left, Top, Right };
    // The seats that have a place at the table: 1 .. SeatCount().
    int SeatCount() const;
    bool HasPlace(int seat) const { return seat >= 1 && seat <= SeatCount(); }
    Side SeatSide(int seat) const;
    void PlaceSeats(int cx, int cy);
    void OpenHand(int seat);

    std::array<platform::Point, CPack::kCards> tableSlots{};
    int tableCardWidth = CCard::kWidth;
    int tableCardHeight = CCard::kHeight;
    int clientWidth = 0;
    int clientHeight = 0;
    platform::Point bankPos;
    std::string dealMessage;
};
