// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/TableView.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The game view of Velkor and its controller: it fills the main frame, owns the table and the
// statistics window, and drives parties and games against three computer players. The window
// side (messages, timers, commands) makes the turn decisions on the view's thread and starts
// every action that animates as a step on the view's loop, a coroutine resumed by the loop's
// timers; it never waits for one.
//
// Only one step works at a time: the turn timer is armed only at the end of a step, and the
// next step is started only from its expiry, from a click while the user is to move, or as the
// last act of a move. The game state needs no lock for that reason, and a step running
// between its pauses has the table to itself.
class CChildView : public CTableView {
public:
    // Commands.
    static constexpr unsigned ID_NEW_PARTY = 32771;
    static constexpr unsigned ID_NEXT_GAME = 32772;
    static constexpr unsigned ID_STATISTICS = 32778;
    static constexpr unsigned ID_PLAYERS = 32780;
    static constexpr unsigned ID_SETTINGS = 32781;
    static constexpr unsigned ID_HELP = 32782;
    // The desktop's standard help command, on the context menu.
    static constexpr unsigned ID_HELP_FINDER = 57667;

    // Timers of the view (5 is the message line's).
    static constexpr std::uintptr_t kTurnTimer = 101;
    static constexpr std::uintptr_t kNextGameTimer = 104;
    static constexpr std::uintptr_t kNewPartyTimer = 107;

    static constexpr const char* kRegistryKey = "Software\\Velkor.0\\Comp";
    static constexpr int kDefaultRate = 750;
    static constexpr int kMaxRate = 1500;

    CChildView() = default;
    ~CChildView() override;

    // Makes the view a child of the frame and sets up the game: the table, the pack, the
    // statistics window and the settings; false when the window cannot be made.
    bool Create(platform::Wnd* frame, const platform::Rect& rect);
    // The view is going away: its settings are saved. The frame calls it before destroying it.
    void OnDestroy();
    // Saves the settings into the program's key, leaving alone what a running step uses.
    void SaveSettings();

    // Runs a command; false for an id that is not the view's.
    bool OnCommand(unsigned id);
    // Whether the toolbar and the menu offer the command now.
    bool IsCommandEnabled(unsigned id) const;

    // Cuts every animation short and swallows the next turn tick.
    void StopProcesses() override;

    platform::LRESULT WindowProc(platform::UINT msg, platform::WPARAM wParam,
                                 platform::LPARAM lParam) override;
    void OnKeyDown(unsigned virtualKey) override;
    void OnContextMenu(platform::Point screen) override;

    CCard* clickedCard = nullptr;
    int nextGameEnabled = 0;
    int partyEnded = 1;
    // The turn decision waits for the user's card.
    bool awaitingUser = false;

protected:
    // The turn timer's expiry; virtual so that a test can look at the table between steps.
    virtual void OnTurnTimer();

private:
    void OnPublicSetting(unsigned id, std::int32_t value);
    void OnCardClicked(CCard* card);
    // False for a turn tick that is swallowed by a stop.
    bool OnTimerMessage(std::uintptr_t id);
    void ArmTurnTimer();
    void DropPendingTurn();
    void StartNextGame();
    void OnNewParty();
    void OnNextGame();
    void OnStatistics();
    void OnPlayers();
    void ShowYourTurn();
    void TurnDecision();
    void DisableNextGame();

    void LoadSettings();

    // The steps and what they share.
    void ResetParty();
    CStep StartGame();
    CStep DealCards();
    CStep UserMove(CCard* card);
    CStep ComputerMove();
    CStep RollPlayer();
    CStep EndGame();
    CStep ShakeHand(int seat);

    // The click guard: set while a user's move is working.
    bool userMoveGuard = false;

    bool destroyed = false;
};
