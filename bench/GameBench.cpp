// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/velkor/GameSimulation.h"

#include <benchmark/benchmark.h>

namespace {

constexpr unsigned kSeed = 7;

// One playable list on a mid-game table: every suit open from the eight to the jack, the
// rest of the deal still in the hands; the list of each seat in turn.
void BM_BuildPlayableCards(benchmark::State& state) {
    CGameSimulation sim(4, 100, kSeed);
    sim.ResetParty();
    sim.StartGame();
    for (int i = 0; i < CPack::kCards; ++i) {
        CCard* card = sim.table.pack.GetCard(i);
        if (card->rank >= 3 && card->rank <= 6)
            card->state = CCard::kOnTable;
    }
    int seat = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(sim.rules.BuildPlayableCards(seat));
        seat = seat % 4 + 1;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BuildPlayableCards);

// Stakes and the deal alone, to set the whole game against.
void BM_StartGame(benchmark::State& state) {
    CGameSimulation sim(4, 100, kSeed);
    sim.ResetParty();
    for (auto _ : state) {
        sim.StartGame();
        sim.bank = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StartGame);

// A whole game of four computer players: stakes, deal, every turn until a hand is empty,
// the payout; a new party whenever one ends. Argument: the difficult game.
void BM_WholeGame(benchmark::State& state) {
    CGameSimulation sim(4, 100, kSeed);
    sim.difficultGame = state.range(0) != 0;
    sim.ResetParty();
    for (auto _ : state) {
        sim.StartGame();
        benchmark::DoNotOptimize(sim.PlayGame());
        if (sim.EndGame())
            sim.ResetParty();
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("items = games");
}
BENCHMARK(BM_WholeGame)->Arg(0)->Arg(1);

} // namespace
