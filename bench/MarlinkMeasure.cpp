// SPDX-License-Identifier: GPL-3.0-or-later
// Marlink's network game on loopback, measured in one run: four peers in processes of their own
// play at the programs' own pace, each a real view driven as a person would (a click on a card
// it may lay, the next-game command), and
//  - every card is timed from the mover's click to its message being applied on all four
//    peers, split into the wait for this peer to be idle with the card queued (its question
//    goes then) and everything else: the session's trips, the ready handshake, the message
//    loops;
//  - the turn after it, from the click until the next mover is named on all four peers: the
//    card's glide and turn on each peer (timed from its arrival until the peer is idle), then
//    the next question and its answers, which is what passes beyond the slowest glide;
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
#include <optional>
#include <set>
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

    void Click(CCard* card) {
        if (Clicking())
            return;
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

    platform::LRESULT WindowProc(platform::UINT msg, platform::WPARAM wParam,
                                 platform::LPARAM lParam) override {
        if (msg == CDirectPlay::WM_NET_MESSAGE && OwnMessage(lParam))
            return 0;
        const platform::LRESULT result = CChildView::WindowProc(msg, wParam, lParam);
        // The first message after which this peer is idle with the card queued is the one
        // whose end put the question.
        if (clickArmed != 0 && IsIdle()) {
            report << "click " << cardsApplied + 1 << ' ' << armedClick << ' ' << clickArmed << ' '
                   << Stamp() << '\n';
            clickArmed = 0;
        }
        if (cardArrived != 0 && IsIdle()) {
            report << "glided " << cardsApplied << ' ' << Stamp() << '\n';
            cardArrived = 0;
        }
        if (msg == platform::WM_CARD_CLICKED && clickPosted != 0) {
            const std::vector<int> queued = sendQueue.Queued();
            if (std::find(queued.begin(), queued.end(), gamemsg::msgGoCard) != queued.end()) {
                clickArmed = Stamp();
                armedClick = clickPosted;
            }
            clickPosted = 0;
        }
        return result;
    }

protected:
    // The first turn after a card is the one it passed on, unless a deal came between.
    void OnGameMessageApplied(const gamemsg::GameMessage& message) override {
        if (std::holds_alternative<gamemsg::MsgGoCard>(message)) {
            cardArrived = Stamp();
            report << "applied " << ++cardsApplied << ' ' << cardArrived << '\n';
            turnTaken = false;
        } else if (std::holds_alternative<gamemsg::MsgDistrCards>(message)) {
            turnTaken = true;
            report << "deal " << cardsApplied << '\n';
        } else if (std::holds_alternative<gamemsg::MsgGoPlayer>(message) && !turnTaken) {
            turnTaken = true;
            report << "turn " << cardsApplied << ' ' << Stamp() << '\n';
        }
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
    long long cardArrived = 0;
    bool turnTaken = true;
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
    view.report << Idle(loop);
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
    std::map<int, std::vector<long long>> turns;
    std::map<int, std::vector<long long>> glided;
    std::set<int> dealtAfter;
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
            } else if (kind == "turn" || kind == "glided") {
                int n = 0;
                long long t = 0;
                in >> n >> t;
                (kind == "turn" ? turns : glided)[n].push_back(t);
            } else if (kind == "deal") {
                int n = 0;
                in >> n;
                dealtAfter.insert(n);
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

    // The last of the four peers, or nothing when one of them has not seen it.
    static std::optional<long long> OnAll(const std::map<int, std::vector<long long>>& seen,
                                          int n) {
        const auto found = seen.find(n);
        if (found == seen.end() || found->second.size() != kPeers)
            return std::nullopt;
        return *std::max_element(found->second.begin(), found->second.end());
    }

    void Print() const {
        std::vector<double> total;
        std::vector<double> toQuestion;
        std::vector<double> rest;
        std::vector<double> clickToTurn;
        std::vector<double> glide;
        std::vector<double> pastGlide;
        const auto ms = [](long long from, long long to) {
            return static_cast<double>(to - from) / 1e6;
        };
        for (const auto& [n, c] : clicks) {
            const std::optional<long long> all = OnAll(applied, n);
            if (!all)
                continue;
            total.push_back(ms(c.posted, *all));
            toQuestion.push_back(ms(c.posted, c.asked));
            rest.push_back(ms(c.asked, *all));
            const std::optional<long long> turn = OnAll(turns, n);
            const std::optional<long long> glideEnd = OnAll(glided, n);
            if (!turn || !glideEnd || dealtAfter.contains(n))
                continue;
            clickToTurn.push_back(ms(c.posted, *turn));
            glide.push_back(ms(*all, *glideEnd));
            pastGlide.push_back(ms(*glideEnd, *turn));
        }
        std::printf("| %-52s | count | p50 ms   | p99 ms   | max ms   |\n", "what");
        std::printf("|%s|-------|----------|----------|----------|\n",
                    std::string(54, '-').c_str());
        PrintRow("click to the card applied on all 4 peers", total);
        PrintRow("  click to its question, this peer idle", toQuestion);
        PrintRow("  question to the card applied on all 4", rest);
        PrintRow("click to the next turn on all 4 peers", clickToTurn);
        PrintRow("  the card on all 4 to its last glide's end", glide);
        PrintRow("  the last glide's end to the turn on all 4", pastGlide);
        PrintRow("12-byte trip host view -> view -> host view", trips);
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
        std::printf("Marlink, %d peers on hosts %d ms apart, own pace, %d cards timed\n", kPeers,
                    delayMs, kCardsTimed);
    else
        std::printf("Marlink, %d peers on 127.0.0.1, own pace, %d cards timed\n", kPeers,
                    kCardsTimed);
    run.Print();
    return 0;
}
