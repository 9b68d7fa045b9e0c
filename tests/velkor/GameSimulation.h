// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/GameRules.h"
#include "platform/core/Wnd.h"
#include "tarvel/table/Decoration.h"

#include <functional>

// Plays parties the way the game controller does, with the computer's choice for every seat
// and without timers, threads or animations. The hooks let a test look at every step.
class CGameSimulation {
public:
    struct Hooks {
        std::function<void()> moneyMoved;                 // after every single step of 10
        std::function<void()> dealt;                      // after the final deal of a game
        std::function<void(const CCard&)> beforeLay;      // the chosen card, still in hand
        std::function<void(const CCard&, bool)> afterLay; // the card and whether it was the last
        std::function<void(int)> beforeRoll;              // the seat that cannot move
        std::function<void(int, bool)> gameEnded;         // winner, party over; before the payout
    };

    // One simulation at a time: it sets the pack's clock for its lifetime.
    CGameSimulation(int numberPlayers, int amountMoney, unsigned seed);
    ~CGameSimulation();
    CGameSimulation(const CGameSimulation&) = delete;
    CGameSimulation& operator=(const CGameSimulation&) = delete;

    void ResetParty();
    // Stakes and the deal of the next game of the party.
    void StartGame();
    // Turns until a hand is empty; the winner, or 0 when the game did not end in time or a
    // chosen card was not in the mover's hand.
    int PlayGame();
    // The end of a game won by currentPlayer; true when the party is over.
    bool EndGame();
    // Games until the party is over; false when it is still on after maxGames.
    bool PlayParty(int maxGames);

    platform::Wnd parentWnd;
    CDecoration table;
    CGameRules rules{table};
    Hooks hooks;
    int bank = 0;
    int amountMoney;
    bool difficultGame = false;
    int redeals = 0;

private:
    enum class TurnResult { Next, Won, Stuck };

    void DealCards();
    void DealOnce();
    // One turn decision and its move or roll.
    TurnResult Turn();
    TurnResult ComputerMove();
    void MoneyMoved();

    CPack::SecondsClock savedClock;
};
