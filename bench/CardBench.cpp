// SPDX-License-Identifier: GPL-3.0-or-later
// The pacing of card animations: how close a move driven from a worker comes to its nominal
// time, and how late the GUI thread answers its timers while the whole pack animates.
#include "platform/core/MessageLoop.h"
#include "platform/qt/Display.h"
#include "tarvel/Timing.h"
#include "tarvel/cards/Card.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

// One card move on a worker, as a game step makes it, in the model alone. Reports the
// measured time over the waits the move is made of.
void BM_CardMoveFromWorker(benchmark::State& state) {
    const bool fast = state.range(0) != 0;
    CCardAnimations animations;
    CCard card(animations);
    card.CreateCard({0, 0, 71, 96}, nullptr, platform::ResourceModule(nullptr), 0, 0);
    const int steps = fast ? timing::kFastMoveSteps : timing::kMoveSteps;
    const Seconds nominal = (steps - 2) * timing::kMoveStepWait;
    Seconds total{0};
    int x = 400;
    for (auto _ : state) {
        const auto start = Clock::now();
        std::thread step([&] { card.CardMove(x, 300 - x / 2, fast); });
        step.join();
        const Seconds took = Clock::now() - start;
        state.SetIterationTime(took.count());
        total += took;
        x = 400 - x;
    }
    state.counters["ratio_to_nominal"] =
        total.count() / (nominal.count() * static_cast<double>(state.iterations()));
}
BENCHMARK(BM_CardMoveFromWorker)
    ->ArgName("fast")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// How late 1 ms timers fire on the GUI thread over a period, in milliseconds: the 99th
// percentile of the lateness of each tick.
double TimerLatenessP99(std::chrono::milliseconds period) {
    std::vector<double> lateness;
    QElapsedTimer clock;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    qint64 last = 0;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        lateness.push_back(std::max(0.0, (now - last) / 1e6 - 1.0));
        last = now;
    });
    QEventLoop events;
    QTimer::singleShot(period, &events, &QEventLoop::quit);
    clock.start();
    tick.start(1);
    events.exec();
    tick.stop();
    if (lateness.empty())
        return 0;
    std::sort(lateness.begin(), lateness.end());
    return lateness[lateness.size() * 99 / 100];
}

// The 36 cards on the display while a worker keeps moving and turning them, against the same
// display at rest.
void BM_GuiLatencyWhilePackAnimates(benchmark::State& state) {
    constexpr auto kPeriod = std::chrono::milliseconds(500);
    platform::MessageLoop loop;
    platform::qt::Display display(loop);
    platform::Wnd view;
    view.CreateWnd(nullptr, {0, 0, 800, 600});
    CCardAnimations animations;
    std::vector<std::unique_ptr<CCard>> cards;
    for (int k = 0; k < 36; ++k) {
        cards.push_back(std::make_unique<CCard>(animations));
        cards.back()->CreateCard({0, 0, 71, 96}, &view, platform::ResourceModule(nullptr), 0, 0);
    }
    double idle = 0;
    double busy = 0;
    for (auto _ : state) {
        idle = TimerLatenessP99(kPeriod);
        std::atomic<bool> running{true};
        std::thread step([&] {
            for (int k = 0; running; k = (k + 1) % 36) {
                cards[k]->CardMove(20 + 15 * k, 100 + 200 * (k % 2), k % 3 == 0);
                cards[k]->CardOpen(!cards[k]->open, 0, 0);
            }
        });
        busy = TimerLatenessP99(kPeriod);
        running = false;
        step.join();
    }
    state.counters["p99_late_idle_ms"] = idle;
    state.counters["p99_late_animating_ms"] = busy;
    state.counters["ratio_animating_to_idle"] = idle > 0 ? busy / idle : 0;
}
BENCHMARK(BM_GuiLatencyWhilePackAnimates)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QTemporaryDir runtime; // mode 0700, as Qt wants its runtime folder
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
