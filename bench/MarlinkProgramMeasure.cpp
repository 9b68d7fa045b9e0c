// SPDX-License-Identifier: GPL-3.0-or-later
// Marlink's program as a person meets it, in one run on the offscreen display: this process is
// the host, and two more programs in processes of their own join it on 127.0.0.1, each with
// its own settings, all used through their windows (tests/marlink/ProgramPeer). The host is
// measured: from its process start to the first paint of its table, its memory at rest, its
// CPU over 10 s idle in the session of three, and how promptly its GUI thread answers while the
// others' cards fly across its table and their chat lines arrive, at the programs' own pace.
// It prints what it saw and asserts nothing.
#include "Measuring.h"
#include "NamespaceChild.h"
#include "tarvel/Timing.h"
#include "tarvel/dialogs/Registry.h"
#include "tests/marlink/ProgramPeer.h"
#include "tests/marlink/SessionNode.h"

#include <QDir>
#include <QEventLoop>
#include <QTemporaryDir>
#include <memory>

namespace {

using namespace measuring;
using namespace std::chrono_literals;
using marlinktest::ProgramPeer;
using nettest::NamespaceChild;

constexpr int kGuests = 2;
constexpr auto kGame = 15s;
constexpr int kRestBeforeMemoryMs = 2000;
constexpr int kUserTickMs = 20;
// A guest types a letter this often, and takes the line back when it is this long.
constexpr auto kTypingPeriod = 100ms;
constexpr int kLongestLine = 12;

// A guest: waits for the host's game, joins it by hand, then waits; after the next word it
// plays and types until the word after that, then closes.
std::string Guest(NamespaceChild& child, int index, int port) {
    if (!child.WaitForGo(60s))
        return "no word to start";
    ProgramPeer peer(&child, "Guest " + std::to_string(index), std::to_string(index),
                     QDir::tempPath().toStdString());
    timing::SetPace(1);
    if (!peer.Start() || !peer.ConnectByHand(false, port))
        return "did not join";
    if (!peer.Barrier())
        return "not let on after joining";
    child.SignalReady();
    bool go = false;
    // The line grows to its longest and shrinks to nothing again, a key at a time.
    int length = 0;
    bool growing = true;
    auto typedAt = Clock::now();
    const auto typing = [&] {
        if (Clock::now() - typedAt >= kTypingPeriod) {
            typedAt = Clock::now();
            growing ? peer.Type("x") : peer.Backspace();
            length += growing ? 1 : -1;
            growing = length == kLongestLine ? false : length == 0 ? true : growing;
        }
        return go || (go = child.WaitForGo(0ms));
    };
    if (!peer.Until(typing, 120s))
        return "not let on after the game";
    return peer.Close() ? "" : "did not close in order";
}

// Tells when the first paint of a widget has been handled: the call queued from its paint
// event runs once the paint is done.
class FirstPaint : public QObject {
public:
    double endBootMs = NAN;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && std::isnan(endBootMs)) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] { endBootMs = BootMs(); });
        }
        return false;
    }
};

bool AllReady(std::vector<std::unique_ptr<NamespaceChild>>& guests, ProgramPeer& host) {
    std::vector<bool> ready(guests.size(), false);
    return host.Until(
        [&] {
            for (std::size_t i = 0; i < guests.size(); ++i)
                ready[i] = ready[i] || guests[i]->WaitReady(0ms);
            return std::all_of(ready.begin(), ready.end(), [](bool r) { return r; });
        },
        60s, false);
}

void GoAll(std::vector<std::unique_ptr<NamespaceChild>>& guests) {
    for (auto& g : guests)
        g->Go();
}

// The host's game with the two guests playing and typing.
void MeasureGame(ProgramPeer& host) {
    TimerLateness timer;
    PostedLatency posted;
    const double cpuBefore = CpuMs();
    const auto start = Clock::now();
    timer.Start();
    posted.Start();
    const bool begun = host.StartParty();
    // The program's own kind of event loop for the rest, not a test's wait, which sleeps
    // 10 ms between its looks; the host's seat is played from a timer, as a person clicks.
    QEventLoop events;
    QTimer player;
    QObject::connect(&player, &QTimer::timeout, [&host] { host.Play(); });
    player.start(20);
    QTimer::singleShot(
        std::chrono::duration_cast<std::chrono::milliseconds>(kGame - (Clock::now() - start)),
        &events, &QEventLoop::quit);
    events.exec();
    player.stop();
    timer.Stop();
    posted.Stop();
    const double wall = Ms(Clock::now() - start).count();
    std::printf("game     %.1f s, party %s, game %d, others typing; CPU %.1f %% of one core\n",
                wall / 1e3, begun ? "begun" : "NOT begun", host.View().rules.gameNumber,
                100.0 * (CpuMs() - cpuBefore) / wall);
    ReportSpread("lateness of a 5 ms precise timer", SpreadOf(timer.lateness), kTimerPeriodMs);
    ReportSpread("wait of a call posted every 10 ms", SpreadOf(posted.waits),
                 Ms(kPostPeriod).count());
    ReportMemory("after the game");
}

} // namespace

int main() {
    const double mainEntry = BootMs();
    const double processStart = ProcessStartBootMs();
    const int port = marlinktest::FreePort();
    // The guests first, while this process has no thread of its own.
    std::vector<std::unique_ptr<NamespaceChild>> guests;
    for (int i = 1; i <= kGuests; ++i)
        guests.push_back(std::make_unique<NamespaceChild>(
            "", [i, port](NamespaceChild& c) { return Guest(c, i, port); }));

    ProgramPeer host(nullptr, "Host", "0", QDir::tempPath().toStdString());
    timing::SetPace(1);
    // Like a second start: the name is known, so no dialog comes before the table.
    const auto key = platform::RegistryKey::Open(CChildView::kRegistryKey);
    Util_WriteBoolRegKey(key.get(), "RequestName", 0);
    Util_WriteStringRegKey(key.get(), "UserName", "Host");
    FirstPaint paint;
    host.beforeShow = [&] { host.WidgetOf(host.View())->installEventFilter(&paint); };
    if (!host.Start() || !host.Until([&] { return !std::isnan(paint.endBootMs); }, 30s, false)) {
        std::fprintf(stderr, "the host's table was never painted\n");
        return 1;
    }
    std::printf("Marlink on the offscreen display, %u CPU(s); the host measured\n",
                std::thread::hardware_concurrency());
    const double fromStart = paint.endBootMs - processStart;
    std::printf("startup  process start -> first paint of the table  %8.1f ms (main() to paint:"
                " %.2f of it)\n",
                fromStart, (paint.endBootMs - mainEntry) / fromStart);
    if (!host.ConnectByHand(true, port)) {
        std::fprintf(stderr, "the host did not create its game\n");
        return 1;
    }
    GoAll(guests);
    if (!AllReady(guests, host) || !host.Until([&] { return host.Seated(3); }, 30s, false)) {
        std::fprintf(stderr, "the guests did not join\n");
        return 1;
    }
    // Nothing at rest may be woken by the measurement itself.
    host.AnswerBoxes(false);
    RunEvents(kRestBeforeMemoryMs);
    ReportMemory("after 2 s at rest, in the session of three");
    MeasureIdle();
    host.AnswerBoxes(true);
    GoAll(guests);
    if (AllReady(guests, host))
        MeasureGame(host);
    std::fflush(stdout);
    GoAll(guests);
    for (auto& g : guests)
        if (const std::string failed = g->Finish(60s); !failed.empty())
            std::fprintf(stderr, "a guest: %s\n", failed.c_str());
    return host.Close() ? 0 : 1;
}
