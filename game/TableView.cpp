// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/TableView.h"

#include "platform/core/MessageLoop.h"
#include "tarvel/Pause.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <utility>

using platform::LPARAM;
using platform::LRESULT;
using platform::UINT;
using platform::WPARAM;

namespace {

// The loop's wait needs an end; stopped steps reach theirs within a few of its turns.
constexpr std::chrono::hours kStepsEnd{24};

} // namespace

void CTableView::Shutdown() {
    StopProcesses();
    // Nobody is left to answer a box: one that a stopped step still asks for answers at once.
    table.CloseMessages();
    // The stopped steps end within a few turns of the loop, which runs here until the last
    // has posted that it ended.
    if (platform::MessageLoop* loop = GetLoop(); loop && loop->IsLoopThread())
        loop->RunUntil([this] { return busySteps == 0; }, kStepsEnd);
    // Without the loop's thread a step on it is left suspended: it goes here, never resumed.
    steps.clear();
}

bool CTableView::IsIdle() const {
    return busySteps == 0 && !table.IsAnimating();
}

void CTableView::StopProcesses() {
    stopRequested = true;
    table.StopAnimations(true);
}

void CTableView::Release() {
    stopRequested = false;
    table.StopAnimations(false);
}

void CTableView::RunStep(CStep step) {
    platform::MessageLoop* loop = GetLoop();
    // Without a loop the step does not run, as one without a thread.
    if (!loop)
        return;
    steps.push_back(std::make_shared<CStep>(
        Counted(std::make_unique<CRunningCount>(busySteps), std::move(step))));
    loop->PostTask([loop, started = std::weak_ptr<CStep>(steps.back())] {
        if (const std::shared_ptr<CStep> step = started.lock())
            step->Start(*loop);
    });
}

// A step that throws still ends, so that the game is not left waiting; what it threw comes
// out of the view's handling of its end.
CStep CTableView::Counted(std::unique_ptr<CRunningCount> running, CStep body) {
    std::exception_ptr error;
    try {
        co_await std::move(body);
    } catch (...) {
        error = std::current_exception();
    }
    running.reset();
    PostMessage(WM_STEP_ENDED);
    if (error)
        std::rethrow_exception(error);
}

LRESULT CTableView::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_STEP_ENDED) {
        OnStepEnded();
        return 0;
    }
    return Wnd::WindowProc(msg, wParam, lParam);
}

void CTableView::WhenTableFree(std::function<void()> work) {
    if (busySteps == 0 && tableWork.empty()) {
        work();
        return;
    }
    tableWork.push_back(std::move(work));
}

void CTableView::OnStepEnded() {
    steps.remove_if([](const std::shared_ptr<CStep>& step) {
        if (!step->Done())
            return false;
        step->Rethrow();
        return true;
    });
    // A step that started another has not given the table back yet.
    while (busySteps == 0 && !tableWork.empty()) {
        std::function<void()> work = std::move(tableWork.front());
        tableWork.erase(tableWork.begin());
        work();
    }
}

bool CTableView::OnEraseBkgnd(platform::DC& dc) {
    table.SetDC(dc);
    table.messageLine.Draw(dc);
    return true;
}

void CTableView::OnSize(int cx, int cy) {
    const int h = table.messageLine.GetTextRect().Height();
    table.messageLine.SetPos(cx / 2, cy / 2 - h / 2 - 4, 1);
    statistics.SetWndPos(cx / 2, cy / 2, true);
    const bool queued = pendingSize.has_value();
    pendingSize = platform::Size{cx, cy};
    if (!queued)
        WhenTableFree([this] {
            const platform::Size size = *std::exchange(pendingSize, std::nullopt);
            LayOutTable(size.cx, size.cy);
        });
}

void CTableView::LayOutTable(int cx, int cy) {
    table.OnSize(cx, cy);
    for (int seat = 1; seat <= table.numberPlayers; ++seat)
        table.RightPlayerCards(seat);
    table.OnSize(cx, cy);
}

void CTableView::ResetScores() {
    rules.gameNumber = 0;
    for (int seat = 1; seat <= table.numberPlayers; ++seat) {
        CPlayer& player = table.Player(seat);
        player.SetMoney(table.amountMoney);
        player.SetNumberRoll(0);
        player.SetNumberVictory(0);
    }
    table.bank.SetMoney(0);
}

CStep CTableView::CardFromHandToTable(CCard& card, bool& last) {
    last = rules.LayCard(card);
    co_await CardToTableSlot(card);
}

CStep CTableView::CardToTableSlot(CCard& card) {
    card.BringToTop();
    const platform::Point slot = table.GetTableCardsPos(card.suit, card.rank);
    co_await card.GlideAndLand(slot.x, slot.y, CCard::kSoundLaid);
    const platform::Size size = table.GetTableCardSize();
    card.SetSize(size);
    co_await card.TurnOver(true, size.cx, size.cy);
    card.SendToBottom();
}

CStep CTableView::StakeToBank(int seat) {
    int bank = table.bank.GetMoney();
    rules.PayStake(seat, bank);
    co_await table.CoinToBank(seat);
    table.bank.SetMoney(bank);
}

CStep CTableView::BankToWinner(int winner) {
    for (int n = table.bank.GetMoney() / CGameRules::kStake; n > 0; --n) {
        int bank = table.bank.GetMoney();
        table.bank.SetMoney(bank - CGameRules::kStake);
        co_await table.CoinToPlayer(winner);
        rules.PayOutStep(winner, bank);
    }
}

std::vector<CCard*> CTableView::ShakeOrder(int seat) const {
    std::vector<CCard*> hand;
    for (int k = table.pack.GetNumberCardsInPack() - 1; k >= 0; --k) {
        CCard* card = table.pack.GetCard(k);
        if (card && card->state == CCard::kInHand && card->owner == seat)
            hand.push_back(card);
    }
    if (seat == 1)
        std::stable_sort(hand.begin(), hand.end(), [](const CCard* a, const CCard* b) {
            return a->GetCardPos().x < b->GetCardPos().x;
        });
    return hand;
}

CStep CTableView::JumpAndBack(CCard& card, platform::Point offset) {
    const platform::Point home = card.GetCardPos();
    co_await card.Glide(home.x + offset.x, home.y + offset.y, true);
    co_await card.GlideAndLand(home.x, home.y, CCard::kSoundReturned);
}

CStep CTableView::PartyOverPause(std::chrono::milliseconds d) {
    if (!stopRequested)
        co_await CPause(d);
}

void CTableView::CommandsChanged() {
    if (platform::Wnd* frame = GetParent())
        frame->PostMessage(platform::WM_IDLEUPDATECMDUI);
}

void CTableView::SetTitle(const std::string& title) {
    if (platform::Wnd* frame = GetParent())
        frame->SetWindowText(title);
}
