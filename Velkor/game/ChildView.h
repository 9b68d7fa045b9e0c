#pragma once

#include "Velkor/game/GameRules.h"
#include "platform/core/Wnd.h"
#include "tarvel/dialogs/GameStatistics.h"
#include "tarvel/players/AnimationThreads.h"
#include "tarvel/table/Decoration.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The game view of Velkor and its controller: it fills the main frame, owns the table and the
// statistics window, and drives parties and games against three computer players. The window
// side (messages, timers, commands) makes the turn decisions on the view's thread and starts
// every action that animates as a step on a worker thread of its own; it never waits for one.
//
// Only one step works at a time: the turn timer is armed only at the end of a step, and the
// next step is started only from its expiry, from a click while the user is to move, or as the
// last act of a move. The game state needs no lock for that reason; what both sides read
// (the step count, the flags) is atomic.
//
// The table has one writer at a time: the running step while busySteps is above 0, the view's
// thread otherwise. The pack order, the cards' owner and state, the seat positions and the
// table slots are the step's while it runs, so what the view's thread would change in them
// then (the layout of a resize, the names from the names dialog, the settings that go through
// every card) waits and is done as soon as the step has ended; what no step reads (the message
// line's place, the statistics window's) follows a resize at once.
class CChildView : public platform::Wnd {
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

    // Posted by every step as its last act, so that the view's thread takes the table back.
    static constexpr platform::UINT WM_STEP_ENDED = platform::WM_APP + 1;

    static constexpr const char* kRegistryKey = "Software\\Velkor.0\\Comp";
    static constexpr const char* kTitle = "Карточная игра Крамеля";
    static constexpr int kDefaultRate = 750;
    static constexpr int kMaxRate = 1500;

    CChildView() = default;
    ~CChildView() override;
    // Stops the game and waits for the steps still running. The owner calls it before the
    // view goes away, so that no step is left working on a view being destroyed.
    void Shutdown();

    // Makes the view a child of the frame and sets up the game: the table, the pack, the
    // statistics window and the settings; false when the window cannot be made.
    bool Create(platform::Wnd* frame, const platform::Rect& rect);
    // The view is going away: its settings are saved. The frame calls it before destroying it.
    void OnDestroy();

    // Runs a command; false for an id that is not the view's.
    bool OnCommand(unsigned id);
    // Whether the toolbar and the menu offer the command now.
    bool IsCommandEnabled(unsigned id) const;

    // No step and no animation of cards, coin or bank is running.
    bool IsIdle() const;
    // Cuts every animation short and swallows the next turn tick.
    void StopProcesses();
    void Release();

    platform::LRESULT WindowProc(platform::UINT msg, platform::WPARAM wParam,
                                 platform::LPARAM lParam) override;
    bool OnEraseBkgnd(platform::DC& dc) override;
    void OnSize(int cx, int cy) override;
    void OnKeyDown(unsigned virtualKey) override;
    void OnContextMenu(platform::Point screen) override;

    CDecoration table;
    CGameStatistics statistics;
    // The rules over the table; they keep currentPlayer, playableCards and gameNumber.
    CGameRules rules{table};
    std::atomic<int> busySteps{0};
    CCard* clickedCard = nullptr;
    std::atomic<bool> stopRequested{false};
    std::atomic<int> nextGameEnabled{0};
    std::atomic<int> partyEnded{1};
    // The turn decision waits for the user's card.
    std::atomic<bool> awaitingUser{false};

protected:
    // The turn timer's expiry; virtual so that a test can look at the table between steps.
    virtual void OnTurnTimer();
    // Counted in busySteps from this call on, so that the view is never seen idle between a
    // move and the end of the game it starts.
    void RunStep(std::function<void()> step);

private:
    // Runs work on the table now when no step runs, else once the steps have ended, in order.
    void WhenTableFree(std::function<void()> work);
    void OnStepEnded();
    void OnPublicSetting(unsigned id, std::int32_t value);
    void LayOutTable(int cx, int cy);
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
    // Tells the frame that what its toolbar offers may have changed.
    void CommandsChanged();
    void SetTitle(const std::string& title);

    void LoadSettings();
    void SaveSettings();

    // The steps and what they share.
    void ResetParty();
    void StartGame();
    void DealCards();
    void UserMove(CCard* card);
    void ComputerMove();
    void RollPlayer();
    void EndGame();
    // True when it was the mover's last card.
    bool LayCardOnTable(CCard& card);
    void ShakeHand(int seat);
    void PayOut(int winner);
    void PayStakeToBank(int seat);

    // The click guard: set while a user's move is working.
    static std::atomic_flag userMoveGuard;

    // One thread per step, joined before the view goes.
    CAnimationThreads steps;
    // What waits for the table, on the view's thread only; a resize keeps only its last size.
    std::vector<std::function<void()>> tableWork;
    std::optional<platform::Size> pendingSize;
    bool destroyed = false;
};
