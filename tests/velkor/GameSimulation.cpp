// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/velkor/GameSimulation.h"

#include "Velkor/game/ComputerPlayer.h"

namespace {
constexpr int kClientWidth = 800;
constexpr int kClientHeight = 600;
// A game lays at most 36 cards and someone can always lay within one round of turns.
constexpr int kMaxTurns = CPack::kCards * CDecoration::kMaxPlayers * 2;
// The pack seeds every shuffle from the clock in seconds; the simulation's clock starts at
// its seed and ticks one second per shuffle, so that parties replay and every deal differs.
std::time_t gSeconds = 0;
std::time_t SimulatedSeconds() {
    return gSeconds++;
}
} // namespace

CGameSimulation::CGameSimulation(int numberPlayers, int amountMoney, unsigned seed)
    : amountMoney(amountMoney), savedClock(CPack::secondsClock) {
    gSeconds = seed;
    CPack::secondsClock = SimulatedSeconds;
    parentWnd.CreateWnd(nullptr, {0, 0, kClientWidth, kClientHeight});
    table.numberPlayers = numberPlayers;
    table.pack.InitPack36(&parentWnd);
    table.OnSize(kClientWidth, kClientHeight);
}

CGameSimulation::~CGameSimulation() {
    CPack::secondsClock = savedClock;
}

void CGameSimulation::MoneyMoved() {
    if (hooks.moneyMoved)
        hooks.moneyMoved();
}

void CGameSimulation::ResetParty() {
    rules.gameNumber = 0;
    for (int seat = 1; seat <= table.numberPlayers; ++seat) {
        table.Player(seat).SetMoney(amountMoney);
        table.Player(seat).SetNumberRoll(0);
        table.Player(seat).SetNumberVictory(0);
    }
    bank = 0;
    if (rules.currentPlayer == 0)
        rules.currentPlayer = 2;
}

void CGameSimulation::StartGame() {
    ++rules.gameNumber;
    for (int seat = 1; seat <= table.numberPlayers; ++seat) {
        rules.PayStake(seat, bank);
        MoneyMoved();
    }
    DealCards();
}

void CGameSimulation::DealOnce() {
    table.pack.ShufflePack();
    table.pack.CardsToPack();
    table.DoDistr(rules.currentPlayer);
}

void CGameSimulation::DealCards() {
    DealOnce();
    while (table.Check4Nine4Tuz()) {
        ++redeals;
        DealOnce();
    }
    if (difficultGame)
        ComputerPlayer::ComputeWeights(table);
    if (hooks.dealt)
        hooks.dealt();
}

CGameSimulation::TurnResult CGameSimulation::ComputerMove() {
    PlayableCard entry = ComputerPlayer::ChooseCard(rules.playableCards, difficultGame);
    CCard* card = ComputerPlayer::FindHandCard(table, rules.currentPlayer, entry);
    if (!card)
        return TurnResult::Stuck;
    if (hooks.beforeLay)
        hooks.beforeLay(*card);
    bool last = rules.LayCard(*card);
    table.RightPlayerCards(rules.currentPlayer);
    if (hooks.afterLay)
        hooks.afterLay(*card, last);
    return last ? TurnResult::Won : TurnResult::Next;
}

CGameSimulation::TurnResult CGameSimulation::Turn() {
    if (rules.NextPlayer() || rules.BuildPlayableCards(rules.currentPlayer))
        return ComputerMove();
    if (hooks.beforeRoll)
        hooks.beforeRoll(rules.currentPlayer);
    rules.Roll(rules.currentPlayer, bank);
    MoneyMoved();
    return TurnResult::Next;
}

int CGameSimulation::PlayGame() {
    for (int turn = 0; turn < kMaxTurns; ++turn) {
        TurnResult result = Turn();
        if (result == TurnResult::Won)
            return rules.currentPlayer;
        if (result == TurnResult::Stuck)
            return 0;
    }
    return 0;
}

bool CGameSimulation::EndGame() {
    int winner = rules.currentPlayer;
    bool over = rules.IsPartyOver(bank);
    if (hooks.gameEnded)
        hooks.gameEnded(winner, over);
    CPlayer& player = table.Player(winner);
    player.SetNumberVictory(player.GetNumberVictory() + 1);
    while (rules.PayOutStep(winner, bank))
        MoneyMoved();
    return over;
}

bool CGameSimulation::PlayParty(int maxGames) {
    ResetParty();
    for (int game = 0; game < maxGames; ++game) {
        StartGame();
        if (PlayGame() == 0)
            return false;
        if (EndGame())
            return true;
    }
    return false;
}
