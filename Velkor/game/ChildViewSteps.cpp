// SPDX-License-Identifier: GPL-3.0-or-later
// The game steps: each runs as a coroutine on the view's loop and animates there; the turn
// timer or the next step it starts takes the game on.
#include "Velkor/game/ChildView.h"
#include "Velkor/game/ComputerPlayer.h"
#include "tarvel/Timing.h"
#include "tarvel/dialogs/Utilities.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

constexpr int kShakePx = 30;

// The way a seat's cards jump when it rolls: towards the middle of the table.
platform::Point ShakeOffset(int seat) {
    switch (seat) {
    case 1:
        return {0, -kShakePx};
    case 2:
        return {kShakePx, 0};
    case 3:
        return {0, kShakePx};
    default:
        return {-kShakePx, 0};
    }
}

} // namespace

void CChildView::ResetParty() {
    // A game that a stopped step still ended is not continued in the new party.
    DisableNextGame();
    ResetScores();
    if (rules.currentPlayer == 0)
        rules.currentPlayer = 2;
}

CStep CChildView::StartGame() {
    table.messageLine.ShowText(false);
    ++rules.gameNumber;
    SetTitle(std::string(kTitle) + " - Игра №" + IntToStr(rules.gameNumber));
    for (int seat = 1; seat <= table.numberPlayers; ++seat)
        co_await StakeToBank(seat);
    co_await DealCards();
}

CStep CChildView::DealCards() {
    bool again = false;
    do {
        table.pack.ShufflePack();
        table.pack.CardsToPack();
        table.DoDistr(rules.currentPlayer);
        co_await table.CheckDeal(again);
    } while (again);
    if (table.difficultGame)
        ComputerPlayer::ComputeWeights(table);
    ArmTurnTimer();
}

CStep CChildView::UserMove(CCard* card) {
    if (std::exchange(userMoveGuard, true))
        co_return;
    struct ClearGuard {
        bool& guard;
        ~ClearGuard() { guard = false; }
    } clearGuard{userMoveGuard};
    switch (rules.CheckUserChoice(card)) {
    case CGameRules::Choice::Refused:
        table.messageLine.SetTempText(CGameRules::kRefusedText);
        table.messageLine.ShowText(true);
        co_return;
    case CGameRules::Choice::Ignored:
        co_return;
    case CGameRules::Choice::Accepted:
        break;
    }
    awaitingUser = false;
    table.messageLine.ShowText(false);
    bool last = false;
    co_await CardFromHandToTable(*card, last);
    if (last) {
        RunStep(EndGame());
        co_return;
    }
    rules.playableCards.clear();
    table.RightPlayerCards(1);
    ArmTurnTimer();
}

CStep CChildView::ComputerMove() {
    const int seat = rules.currentPlayer;
    const PlayableCard entry = ComputerPlayer::ChooseCard(rules.playableCards, table.difficultGame);
    CCard* card = ComputerPlayer::FindHandCard(table, seat, entry);
    // The list is built from the hand, so the card is always there; the game goes on if not.
    bool last = false;
    if (card)
        co_await CardFromHandToTable(*card, last);
    table.RightPlayerCards(seat);
    if (last) {
        RunStep(EndGame());
        co_return;
    }
    rules.playableCards.clear();
    ArmTurnTimer();
}

CStep CChildView::ShakeHand(int seat) {
    const platform::Point offset = ShakeOffset(seat);
    for (CCard* card : ShakeOrder(seat))
        co_await JumpAndBack(*card, offset);
}

CStep CChildView::RollPlayer() {
    const int seat = rules.currentPlayer;
    co_await ShakeHand(seat);
    int bank = table.bank.GetMoney();
    if (rules.Roll(seat, bank)) {
        co_await table.CoinToBank(seat);
        table.bank.SetMoney(bank);
    }
    statistics.SetStatistics(table.players.data(), table.numberPlayers, rules.gameNumber);
    ArmTurnTimer();
}

CStep CChildView::EndGame() {
    const int winner = rules.currentPlayer;
    const bool over = rules.IsPartyOver(table.bank.GetMoney());
    CPlayer& player = table.Player(winner);
    if (!over) {
        nextGameEnabled = 1;
        CommandsChanged();
        table.messageLine.SetText("Выиграл игрок " + player.GetName() + "!");
        table.messageLine.ShowText(true);
    }
    player.SetNumberVictory(player.GetNumberVictory() + 1);
    co_await BankToWinner(winner);
    if (over) {
        table.messageLine.SetText("Партия закончена!!!");
        table.messageLine.ShowText(true);
        co_await PartyOverPause(timing::kPartyOverPause);
    }
    statistics.SetStatistics(table.players.data(), table.numberPlayers, rules.gameNumber);
    if (over) {
        statistics.Show(true);
        partyEnded = 1;
    }
}
