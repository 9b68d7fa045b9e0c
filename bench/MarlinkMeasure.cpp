// SPDX-License-Identifier: GPL-3.0-or-later
// Marlink's network game on loopback, measured in one run: four peers in processes of their own
// play with the animations off, each a real view driven as a person would (a click on a card it
// may lay, the next-game command), and
//  - every card is timed from the mover's click to its message being applied on all four
//    peers, split into the protocol's own wait (the asking timer 101, armed on the click at
//    its 100 ms, and the answering workers' looks at the idle test that found a peer busy) and
//    everything else: the session's trips, the ready handshake, the message loops;
//  - beside it, a 12-byte message from the host's view to each other view and back through
//    the session, answered on the view's thread;
//  - then every peer sits idle in the session for 10 s: its CPU time and its wake-ups
//    (context switches of all its threads).
// The clocks are the machine's monotonic clock, the same in every process. It prints a table
// and asserts nothing about time.
// Usage: marlink_measure [DELAY_MS]  With a delay (root), the four peers sit on hosts of a
// network of the run's own whose every path between two hosts is held DELAY_MS (each of the
// two wires it crosses half of it), instead of on 127.0.0.1.
#include "FaultLab.h"
#include "Marlink/game/ChildView.h"
#include "NamespaceChild.h"
#include "platform/core/Desktop.h"
#include "platform/core/MessageLoop.h"
#include "platform/net/PeerSettings.h"
#include "tarvel/Timing.h"
#include "tarvel/dialogs/MessageBox.h"
#include "tests/marlink/SessionNode.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <variant>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using nettest::NamespaceChild;

constexpr int kPeers = 4;
constexpr int kCardsTimed = 120;
constexpr int kPings = 200;
constexpr auto kIdleTime = 10s;
constexpr auto kGiveUp = 300s;
// Messages of the measurement's own, which the game drops as unknown codes.
constexpr std::uint8_t kPing = 200;
constexpr std::uint8_t kPong = 201;
constexpr std::uint8_t kOver = 202;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}
long long Stamp() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
        .count();
}

// The view of one peer, with what it saw written down as report lines.
class MeasuredView : public CChildView {
public:
    std::ostringstream report;
    int cardsApplied = 0;
    bool over = false;
    int pongs = 0;
    long long lastPing = 0;

    // Clicks the card with the timer at its own period; the view takes the pace of no
    // animations back once the card comes back to it.
    void Click(CCard* card) {
        if (Clicking())
            return;
        timing::SetPace(1);
        clickPosted = Stamp();
        PostMessage(platform::WM_CARD_CLICKED, reinterpret_cast<platform::WPARAM>(card));
    }
    // From the click until its card has gone out.
    bool Clicking() const { return clickPosted != 0 || clickArmed != 0; }
    void Send(CDirectPlay::PlayerId to, std::uint8_t code) {
        const std::vector<std::uint8_t> bytes(12, code);
        if (to == 0)
            directPlay.SendToAll(bytes, true);
        else
            directPlay.SendToPlayer(to, bytes);
    }

    // The answering workers look at it off the view's thread; a look that finds the peer busy
    // starts a poll, which lasts until the look that finds it idle.
    bool IsIdle() const override {
        const bool idle = CChildView::IsIdle();
        if (GetLoop() && GetLoop()->IsLoopThread())
            return idle;
        thread_local long long pollStart = 0;
        if (!idle && pollStart == 0)
            pollStart = Stamp();
        if (idle && pollStart != 0) {
            const std::lock_guard lock(pollsMutex);
            polls << "poll " << pollStart << ' ' << Stamp() << '\n';
            pollStart = 0;
        }
        return idle;
    }
    std::string Polls() const {
        const std::lock_guard lock(pollsMutex);
        return polls.str();
    }

    platform::LRESULT WindowProc(platform::UINT msg, platform::WPARAM wParam,
                                 platform::LPARAM lParam) override {
        if (msg == CDirectPlay::WM_NET_MESSAGE && OwnMessage(lParam))
            return 0;
        // The tick that finds this peer idle is the one that asks.
        if (msg == platform::WM_TIMER && wParam == CSendQueue::kAskTimer && clickArmed != 0 &&
            IsIdle()) {
            report << "click " << cardsApplied + 1 << ' ' << armedClick << ' ' << clickArmed << ' '
                   << Stamp() << '\n';
            clickArmed = 0;
        }
        const platform::LRESULT result = CChildView::WindowProc(msg, wParam, lParam);
        if (msg == platform::WM_CARD_CLICKED && clickPosted != 0) {
            const std::vector<int> queued = sendQueue.Queued();
            if (std::find(queued.begin(), queued.end(), gamemsg::msgGoCard) != queued.end()) {
                clickArmed = Stamp();
                armedClick = clickPosted;
            } else {
                timing::SetPace(0);
            }
            clickPosted = 0;
        }
        return result;
    }

protected:
    void OnGameMessageApplied(const gamemsg::GameMessage& message) override {
        if (!std::holds_alternative<gamemsg::MsgGoCard>(message))
            return;
        report << "applied " << ++cardsApplied << ' ' << Stamp() << '\n';
        timing::SetPace(0);
    }

private:
    bool OwnMessage(platform::LPARAM lParam) {
        const auto* received = reinterpret_cast<const CDirectPlay::Received*>(lParam);
        const std::uint8_t code = received->bytes.front();
        if (code < kPing)
            return false;
        const std::unique_ptr<CDirectPlay::Received> owned = CDirectPlay::TakeMessage(lParam);
        if (code == kPing)
            Send(owned->sender, kPong);
        else if (code == kPong)
            ++pongs;
        else if (code == kOver)
            over = true;
        return true;
    }

    long long clickPosted = 0;
    long long clickArmed = 0;
    long long armedClick = 0;
    mutable std::mutex pollsMutex;
    mutable std::ostringstream polls;
};

// The card the user may lay first, while it is his turn and nothing moves.
CCard* CardToLay(CChildView& view) {
    if (!view.TakesPart() || view.rules.currentPlayer != 1 || view.rules.playableCards.empty() ||
        !view.clickEnabled || !view.IsIdle() || !view.sendQueue.Queued().empty())
        return nullptr;
    const PlayableCard& entry = view.rules.playableCards.front();
    return CGameRules::FindHandCard(view.table, 1, entry.suit, entry.rank);
}

// The host starts parties and, at the end, times its trips to the others and tells them it is
// over; every peer plays its seat until then.
bool Play(platform::MessageLoop& loop, MeasuredView& view, bool host) {
    int pinged = 0;
    bool done = false;
    // Looked at more than once between messages: it acts only on what has changed since.
    return marlinktest::Eventually(
        loop,
        [&] {
            if (done)
                return true;
            const bool quiet = view.IsIdle() && view.sendQueue.Queued().empty();
            if (view.cardsApplied < kCardsTimed) {
                if (host && quiet && view.partyEnded && view.directPlay.sessionPlayers == kPeers &&
                    view.table.numberPlayers == kPeers &&
                    view.IsCommandEnabled(CChildView::ID_NEW_PARTY))
                    view.OnCommand(CChildView::ID_NEW_PARTY);
                if (quiet && view.nextGameEnabled == 1)
                    view.OnCommand(CChildView::ID_NEXT_GAME);
                if (CCard* card = CardToLay(view))
                    view.Click(card);
                return false;
            }
            if (!host)
                return view.over;
            if (view.pongs < pinged)
                return false;
            if (pinged > 0)
                view.report << "trip " << Stamp() - view.lastPing << '\n';
            if (pinged == kPings * (kPeers - 1)) {
                view.Send(0, kOver);
                return done = true;
            }
            const CDirectPlay::PlayerId target =
                view.table.Player(2 + pinged % (kPeers - 1)).data.playerId;
            view.lastPing = Stamp();
            ++pinged;
            view.Send(target, kPing);
            return false;
        },
        kGiveUp);
}

std::string Idle(platform::MessageLoop& loop) {
    rusage before{};
    rusage after{};
    getrusage(RUSAGE_SELF, &before);
    loop.RunFor(kIdleTime);
    getrusage(RUSAGE_SELF, &after);
    const auto micros = [](const timeval& t) { return t.tv_sec * 1'000'000LL + t.tv_usec; };
    const long long cpu = micros(after.ru_utime) + micros(after.ru_stime) -
                          micros(before.ru_utime) - micros(before.ru_stime);
    const long switches = after.ru_nvcsw + after.ru_nivcsw - before.ru_nvcsw - before.ru_nivcsw;
    return "idle " + std::to_string(cpu) + ' ' + std::to_string(switches) + '\n';
}

std::string RunPeer(NamespaceChild& child, int index, int port, const std::string& host) {
    // A pinned second for the shuffles, so that every run plays the same parties.
    static std::time_t second = 1700003000;
    CPack::secondsClock = [] { return second++; };
    timing::SetPace(0);
    platform::MessageLoop loop;
    CMessageBox::SetAnswerHook(
        [](const CMessageBox::Request&, platform::Wnd*) { return CMessageBox::kFirst; });
    platform::Wnd frame;
    frame.CreateWnd(nullptr, {0, 0, 800, 600});
    MeasuredView view;
    if (!view.Create(&frame, {0, 0, 800, 600}))
        return "error: no view\n";
    CConnectDlg::SetRunner(marlinktest::ManualAnswer(index == 0, port, host));
    view.OnCommand(CChildView::ID_CONNECT);
    CConnectDlg::SetRunner({});
    if (!marlinktest::Eventually(loop,
                                 [&] { return view.directPlay.role != CDirectPlay::kNoSession; }))
        return "error: no session\n";
    child.SignalReady();
    if (!Play(loop, view, index == 0))
        return "error: peer " + std::to_string(index) + " did not finish, " +
               std::to_string(view.cardsApplied) + " cards\n";
    view.report << Idle(loop) << view.Polls();
    // Nobody leaves before every peer has sat its idle time.
    child.SignalReady();
    child.WaitForStop(kGiveUp);
    view.Shutdown();
    loop.ProcessPending();
    return view.report.str();
}

// Nearest rank, of samples sorted.
double Percentile(const std::vector<double>& sorted, double p) {
    const auto rank = static_cast<std::size_t>(std::ceil(p * static_cast<double>(sorted.size())));
    return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

double Median(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    return Percentile(samples, 0.5);
}

void PrintRow(const char* what, std::vector<double> samples) {
    if (samples.empty()) {
        std::printf("| %-52s | no samples |\n", what);
        return;
    }
    std::sort(samples.begin(), samples.end());
    std::printf("| %-52s | %5zu | %8.3f | %8.3f | %8.3f |\n", what, samples.size(),
                Percentile(samples, 0.5), Percentile(samples, 0.99), samples.back());
}

struct Click {
    long long posted = 0;
    long long armed = 0;
    long long asked = 0;
};

// What the four reports say, put together.
struct Run {
    std::map<int, Click> clicks;
    std::map<int, std::vector<long long>> applied;
    std::vector<std::pair<long long, long long>> polls;
    std::vector<double> trips;
    std::vector<std::pair<double, long>> idle;

    void Read(const std::string& report) {
        std::istringstream in(report);
        for (std::string kind; in >> kind;) {
            if (kind == "click") {
                int n = 0;
                Click c;
                in >> n >> c.posted >> c.armed >> c.asked;
                clicks[n] = c;
            } else if (kind == "applied") {
                int n = 0;
                long long t = 0;
                in >> n >> t;
                applied[n].push_back(t);
            } else if (kind == "poll") {
                long long from = 0;
                long long to = 0;
                in >> from >> to;
                polls.emplace_back(from, to);
            } else if (kind == "trip") {
                long long t = 0;
                in >> t;
                trips.push_back(static_cast<double>(t) / 1e6);
            } else if (kind == "idle") {
                long long cpu = 0;
                long switches = 0;
                in >> cpu >> switches;
                idle.emplace_back(static_cast<double>(cpu) / 1000.0, switches);
            } else {
                std::string rest;
                std::getline(in, rest);
                std::printf("%s%s\n", kind.c_str(), rest.c_str());
            }
        }
    }

    // The longest poll that ran between the question and the last card's arrival.
    double PollMs(long long from, long long to) const {
        long long longest = 0;
        for (const auto& [start, end] : polls)
            if (end > from && start < to)
                longest = std::max(longest, std::min(end, to) - std::max(start, from));
        return static_cast<double>(longest) / 1e6;
    }

    void Print() const {
        std::vector<double> total;
        std::vector<double> timer;
        std::vector<double> polled;
        std::vector<double> rest;
        int withPolls = 0;
        const double period = Ms(CSendQueue::kAskPeriod);
        for (const auto& [n, c] : clicks) {
            const auto found = applied.find(n);
            if (found == applied.end() || found->second.size() != kPeers)
                continue;
            const long long all = *std::max_element(found->second.begin(), found->second.end());
            const double t = static_cast<double>(all - c.posted) / 1e6;
            const double p = PollMs(c.asked, all);
            withPolls += p > 0 ? 1 : 0;
            total.push_back(t);
            timer.push_back(static_cast<double>(c.asked - c.armed) / 1e6);
            polled.push_back(p);
            // The timer's lateness past its period is the loop's, so it counts as ours.
            rest.push_back(t - period - p);
        }
        std::printf("| %-52s | count | p50 ms   | p99 ms   | max ms   |\n", "what");
        std::printf("|%s|-------|----------|----------|----------|\n",
                    std::string(54, '-').c_str());
        PrintRow("click to the card applied on all 4 peers", total);
        PrintRow("  timer 101, armed on the click to its question", timer);
        PrintRow("  answering workers' polls in it", polled);
        PrintRow("  everything else (total - 100 ms - polls)", rest);
        PrintRow("12-byte trip host view -> view -> host view", trips);
        std::printf("clicks with a poll: %d of %zu\n", withPolls, total.size());
        if (!rest.empty() && !trips.empty())
            std::printf("everything else / trip, p50: %.1f\n", Median(rest) / Median(trips));
        std::printf("idle in the session for %lld s, heartbeats every %lld ms on each of %d "
                    "links:\n",
                    static_cast<long long>(kIdleTime.count()),
                    static_cast<long long>(platform::net::kHeartbeatInterval.count()), kPeers - 1);
        for (std::size_t i = 0; i < idle.size(); ++i)
            std::printf("  peer %zu: CPU %.1f ms (%.4f %% of a core), %ld wake-ups (%.1f/s)\n", i,
                        idle[i].first, idle[i].first / Ms(kIdleTime) * 100.0, idle[i].second,
                        static_cast<double>(idle[i].second) /
                            static_cast<double>(kIdleTime.count()));
    }
};

} // namespace

int main(int argc, char** argv) {
    const int delayMs = argc > 1 ? std::atoi(argv[1]) : -1;
    faulttest::FaultLab lab;
    if (delayMs >= 0) {
        if (const std::string why = faulttest::FaultLab::Unavailable(); !why.empty()) {
            std::printf("no network of our own: %s\n", why.c_str());
            return 1;
        }
        bool built = lab.Build(kPeers);
        for (int i = 0; built && i < kPeers; ++i)
            built = lab.Delay(i, delayMs / 2, 0);
        if (!built) {
            std::printf("the network could not be built\n");
            return 1;
        }
    }
    const auto netns = [&](int i) { return delayMs >= 0 ? lab.Host(i) : std::string(); };
    const std::string host = delayMs >= 0 ? faulttest::FaultLab::Address(0) : "127.0.0.1";
    const int port = marlinktest::FreePort();
    std::vector<std::unique_ptr<NamespaceChild>> peers;
    for (int i = 0; i < kPeers; ++i) {
        peers.push_back(std::make_unique<NamespaceChild>(
            netns(i), [i, port, host](NamespaceChild& c) { return RunPeer(c, i, port, host); }));
        // The host is up before anyone joins, and the others join in turn.
        if (!peers.back()->WaitReady(30s)) {
            std::printf("peer %d did not join\n", i);
            return 1;
        }
    }
    for (auto& p : peers)
        p->WaitReady(kGiveUp);
    for (auto& p : peers)
        p->Stop();
    Run run;
    for (auto& p : peers)
        run.Read(p->Finish(30s));
    if (delayMs >= 0)
        std::printf("Marlink, %d peers on hosts %d ms apart, animations off, %d cards timed\n",
                    kPeers, delayMs, kCardsTimed);
    else
        std::printf("Marlink, %d peers on 127.0.0.1, animations off, %d cards timed\n", kPeers,
                    kCardsTimed);
    run.Print();
    return 0;
}
