// SPDX-License-Identifier: GPL-3.0-or-later
// The turn decision, the user's choice and the game steps: each step runs as a coroutine on
// the view's loop and animates there; the messages it queues take the game on.
#include "Marlink/game/ChildView.h"
#include "Marlink/game/SeatMapping.h"
#include "tarvel/dialogs/Utilities.h"

#include <algorithm>
#include <array>
#include <exception>
#include <limits>
#include <utility>
#include <vector>

using namespace gamemsg;

namespace {

constexpr int kShakePx = 30;
constexpr const char* kYourTurnText = "Ваш ход!";
constexpr const char* kYouRollText = "Вы прокатились!";
constexpr const char* kYouWonText = "Вы выиграли!";
constexpr const char* kPartyOverText = "Партия закончена!!!";
constexpr const char* kEndGameBox = "CChildView::EndGame(void)";

// The way the cards of seats 2 to 4 jump when their player rolls: towards the middle of the
// table as it is laid out for that many players.
platform::Point ShakeOffset(int seat, int players) {
    if (seat == 1)
        return {0, -kShakePx};
    if (players == 2)
        return {0, kShakePx};
    if (seat == 2)
        return {kShakePx, 0};
    if (players == 4 && seat == 3)
        return {0, kShakePx};
    return {-kShakePx, 0};
}

// Whatever the card's state: a player who laid his last card has ended the game already.
bool OwnsACard(const CDecoration& table, int seat) {
    for (int k = 0; k < table.pack.GetNumberCardsInPack(); ++k)
        if (const CCard* card = table.pack.GetCard(k); card && card->owner == seat)
            return true;
    return false;
}

// The counts of a host's player list may be anything: they stop at the largest int.
int OneMore(int count) {
    return count < std::numeric_limits<int>::max() ? count + 1 : count;
}

} // namespace

void CChildView::TurnDecision(const MsgGoPlayer& m) {
    if (const std::optional<int> seat = seats::FindSeat(table, m.playerId))
        rules.currentPlayer = *seat;
    const int player = rules.currentPlayer;
    if (player == 0)
        return;
    bool opening = false;
    if (rules.IsTableEmpty()) {
        opening = rules.NextPlayer();
        if (!opening)
            rules.currentPlayer = PartySeatFrom(rules.currentPlayer);
    } else
        rules.playableCards.clear();
    const int mover = rules.currentPlayer;
    const std::string name = table.Player(mover).GetName();
    if (opening || rules.BuildPlayableCards(mover)) {
        // One's own turn takes a click whatever became of the last one.
        if (mover == 1)
            clickEnabled = true;
        ShowLabel(mover == 1 ? kYourTurnText : "Ходит " + name + "!");
    } else if (OwnsACard(table, mover)) {
        if (mover == 1 && TakesPart()) {
            ShowLabel(kYouRollText);
            sendQueue.QueueMessage(msgRoll);
        } else if (mover != 1) {
            ShowLabel("Прокатился игрок " + name + "!");
        }
    }
    if (directPlay.role == CDirectPlay::kHost && directPlay.sessionPlayers > table.numberPlayers)
        sendQueue.QueueMessage(msgDataNewPlayers);
}

void CChildView::OnCardClicked(CCard* card) {
    if (!card || !std::exchange(clickEnabled, false))
        return;
    for (int seat = 1; seat <= table.numberPlayers; ++seat)
        if (rules.HasNoCards(seat)) {
            clickEnabled = true;
            return;
        }
    if (card->state == CCard::kInHand && card->owner == 1 && rules.currentPlayer == 1 &&
        !rules.playableCards.empty()) {
        if (rules.IsPlayable(*card)) {
            // The card is laid when its message comes back, here as everywhere.
            table.messageLine.ShowText(false);
            sendQueue.QueueMessage(msgGoCard);
            return;
        }
        clickEnabled = true;
        table.messageLine.SetTempText(CGameRules::kRefusedText);
        table.messageLine.ShowText(true);
        return;
    }
    clickEnabled = true;
}

void CChildView::ResetParty() {
    table.messageLine.SetText("Новая партия!");
    ResetScores();
    UpdateStatistics();
}

void CChildView::RunGuarded(const char* box, CStep step) {
    RunStep(Guarded(box, std::move(step)));
}

CStep CChildView::Guarded(const char* box, CStep step) {
    try {
        OnStepBegun(box);
        co_await std::move(step);
    } catch (const std::exception&) {
        Failed(box);
    }
}

// Posted, so that the step ends at once and no box holds the other peers.
void CChildView::Failed(const char* box) {
    PostMessage(WM_NET_FAILED, reinterpret_cast<platform::WPARAM>(box));
}

std::string CChildView::GameTitle() const {
    return std::string(kTitle) + " - Игра №" + IntToStr(rules.gameNumber);
}

CStep CChildView::StartGame() {
    Release();
    if (TakesPart())
        dealDone = false;
    ++rules.gameNumber;
    SetTitle(GameTitle());
    // The players of the party pay: on a watcher's table other watchers sit among them.
    for (int seat = 1; seat <= table.numberPlayers; ++seat)
        if (table.Player(seat).data.flag == 1)
            co_await StakeToBank(seat);
    if (!TakesPart()) {
        if (watch != Watch::GameOver)
            recordsKnown = false;
        watch = Watch::AwaitingHands;
    }
    UpdateStatistics();
    if (initiator)
        sendQueue.QueueMessage(msgDistrCards);
}

// The message is the step's own copy: the step outlives the call that started it.
CStep CChildView::Deal(MsgDistrCards m) {
    if (const std::optional<int> dealer = seats::FindSeat(table, m.dealerId))
        rules.currentPlayer = *dealer;
    table.pack.ArrayShuffle(m.suits, m.ranks);
    table.pack.CardsToPack();
    table.DoDistr(rules.currentPlayer);
    bool again = false;
    if (!stopRequested)
        co_await table.CheckDeal(again);
    if (again) {
        // A void deal: the dealer shuffles again, for everybody.
        if (initiator)
            sendQueue.QueueMessage(msgDistrCards);
        co_return;
    }
    dealDone = true;
    if (initiator && !stopRequested)
        sendQueue.QueueMessage(msgGoPlayer);
    initiator = false;
}

CStep CChildView::GoCardForNet() {
    CCard* card =
        CGameRules::FindHandCard(table, rules.currentPlayer, lastGoCard.suit, lastGoCard.rank);
    if (!card)
        co_return;
    const int mover = rules.currentPlayer;
    rules.LayCard(*card);
    if (TakesPart()) {
        if (rules.HasNoCards(mover))
            RunGuarded(kEndGameBox, EndGame());
        else if (mover == 1) {
            rules.currentPlayer = 2;
            sendQueue.QueueMessage(msgGoPlayer);
        }
    } else if (mover >= 2 && table.Player(mover).data.flag == 1 && rules.HasNoCards(mover)) {
        RunGuarded(kEndGameBox, EndGame());
    }
    // The title keeps the game's number, on a watcher who came during the game too.
    SetTitle(GameTitle());
    rules.playableCards.clear();
    clickEnabled = true;
    co_await CardToTableSlot(*card);
    table.RightPlayerCards(card->owner);
}

CStep CChildView::ShakeHand(int seat) {
    const platform::Point offset = ShakeOffset(seat, table.numberPlayers);
    for (CCard* card : ShakeOrder(seat)) {
        if (stopRequested)
            co_return;
        co_await JumpAndBack(*card, offset);
    }
}

// Unlike Velkor, money below 0 pays into the bank too, and money of 0 pays nothing.
CStep CChildView::RollForNet() {
    const int seat = rules.currentPlayer;
    co_await ShakeHand(seat);
    CPlayer& player = table.Player(seat);
    player.SetNumberRoll(OneMore(player.GetNumberRoll()));
    if (player.GetMoney() != 0)
        co_await StakeToBank(seat);
    UpdateStatistics();
    if (TakesPart() && seat == 1) {
        if (!rules.IsTableEmpty())
            rules.currentPlayer = 2;
        sendQueue.QueueMessage(msgGoPlayer);
    }
}

CStep CChildView::EndGame() {
    const int winner = rules.currentPlayer;
    if (!TakesPart()) {
        recordsKnown = watch == Watch::ByMoves;
        watch = Watch::GameOver;
    }
    const bool over = rules.IsPartyOver(table.bank.GetMoney(), HostSeat());
    CPlayer& player = table.Player(winner);
    if (!over) {
        if (winner == 1) {
            SetNextGameEnabled(1);
            ShowLabel(kYouWonText);
        } else {
            ShowLabel("Выиграл игрок " + player.GetName() + "!");
        }
    }
    player.SetNumberVictory(OneMore(player.GetNumberVictory()));
    co_await BankToWinner(winner);
    if (over) {
        ShowLabel(kPartyOverText);
        co_await PartyOverPause(kPartyOverPause);
        UpdateStatistics();
        statistics.Show(true);
        partyEnded = true;
        co_return;
    }
    rules.currentPlayer = PartySeatFrom(winner % table.numberPlayers + 1);
    UpdateStatistics();
}

// Every peer sees the host's seats turned so that it sits at seat 1 itself, and the party-end
// test stops at the first seat out of money it meets: gone through from the host's seat, it
// meets them in the host's order on every peer. The host has the lowest id of the party (ids
// grow as players join, and a new host is the lowest id left); without a party, seat 1.
int CChildView::HostSeat() const {
    int first = 1;
    for (int seat = 1; seat <= table.numberPlayers; ++seat) {
        const CDataPlayer& p = table.Player(seat).data;
        const CDataPlayer& lowest = table.Player(first).data;
        if (p.flag == 1 && (lowest.flag != 1 || p.playerId < lowest.playerId))
            first = seat;
    }
    return first;
}

// A spectator ranks the players of the party only.
void CChildView::UpdateStatistics() {
    if (TakesPart()) {
        statistics.SetStatistics(table.players.data(), table.numberPlayers, rules.gameNumber);
        return;
    }
    std::array<CPlayer, 3> party;
    int count = 0;
    for (int seat = 2; seat <= std::min(directPlay.sessionPlayers.load(), 4); ++seat)
        if (table.Player(seat).data.flag == 1 && count < 3)
            party[static_cast<std::size_t>(count++)].CopyDataPlayer(table.Player(seat).data);
    statistics.SetStatistics(party.data(), count, rules.gameNumber);
}
