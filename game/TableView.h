// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/GameRules.h"
#include "platform/core/Point.h"
#include "platform/core/Size.h"
#include "platform/core/Wnd.h"
#include "tarvel/RunningCount.h"
#include "tarvel/Step.h"
#include "tarvel/dialogs/GameStatistics.h"
#include "tarvel/table/Decoration.h"

#include <chrono>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// What the game views of both programs share: the table, the statistics window and the rules
// over them, and the steps. A step is an action that animates, counted in busySteps: a
// coroutine on the view's loop, resumed by its timers, so the view's thread never waits for
// one and nothing of the game runs on a thread of its own.
//
// The table has one writer at a time: the running steps while busySteps is above 0, the
// view's handlers otherwise. The pack order, the cards' owner and state, the seat positions
// and the table slots are the steps' while they run, so what a handler would change in them
// then (the layout of a resize, the names from the names dialog, the settings that go through
// every card, a game message) waits and is done as soon as the steps have ended; what no step
// reads (the message line's place, the statistics window's) follows a resize at once.
class CTableView : public platform::Wnd {
public:
    // Posted by every step as its last act, so that the view's thread takes the table back.
    static constexpr platform::UINT WM_STEP_ENDED = platform::WM_APP + 1;
    static constexpr const char* kTitle = "Карточная игра Крамеля";

    CTableView() = default;
    ~CTableView() override = default;

    // Stops the game and waits for the steps still running. The owner calls it before the
    // view goes away, so that no step is left working on a view being destroyed.
    void Shutdown();

    // No step and no animation of cards, coin or bank is running.
    virtual bool IsIdle() const;
    // Cuts every animation short.
    virtual void StopProcesses();
    virtual void Release();

    platform::LRESULT WindowProc(platform::UINT msg, platform::WPARAM wParam,
                                 platform::LPARAM lParam) override;
    bool OnEraseBkgnd(platform::DC& dc) override;
    void OnSize(int cx, int cy) override;

    CDecoration table;
    CGameStatistics statistics;
    // The rules over the table; they keep currentPlayer, playableCards and gameNumber.
    CGameRules rules{table};
    int busySteps = 0;
    bool stopRequested = false;

protected:
    // Counted in busySteps from this call on, so that the view is never seen idle between a
    // move and the end of the game it starts; the step starts at the loop's next turn, so
    // that its caller finishes first.
    void RunStep(CStep step);
    // Runs work on the table now when no step runs, else once the steps have ended, in order.
    void WhenTableFree(std::function<void()> work);
    void LayOutTable(int cx, int cy);

    // A party's start: game 0, every seat at the capital with no rolls and no wins, the bank
    // empty.
    void ResetScores();

    // The moves of a step. The card leaves its hand for its table slot; last tells whether it
    // was the mover's last card.
    CStep CardFromHandToTable(CCard& card, bool& last);
    // The card, already on the table by the rules, glides to its slot and opens there.
    CStep CardToTableSlot(CCard& card);
    CStep StakeToBank(int seat);
    // The whole bank to the winner, a stake at a time.
    CStep BankToWinner(int winner);
    // The seat's hand cards in the order they jump when their player rolls: from the last pack
    // index to the first, the user's from left to right.
    std::vector<CCard*> ShakeOrder(int seat) const;
    // A card's jump by offset and back, as its player rolls.
    static CStep JumpAndBack(CCard& card, platform::Point offset);
    // The pause before a party's statistics come up, skipped while the game is being stopped.
    CStep PartyOverPause(std::chrono::milliseconds d);

    // Tells the frame that what its toolbar offers may have changed.
    void CommandsChanged();
    void SetTitle(const std::string& title);

private:
    void OnStepEnded();
    // The step on the loop with its count and its end's message.
    CStep Counted(std::unique_ptr<CRunningCount> running, CStep body);

    // The steps on the loop; shared with the task that starts each, which finds it gone when
    // the view has dropped it first.
    std::list<std::shared_ptr<CStep>> steps;
    // What waits for the table, on the view's thread only; a resize keeps only its last size.
    std::vector<std::function<void()>> tableWork;
    std::optional<platform::Size> pendingSize;
};
