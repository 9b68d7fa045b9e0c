// SPDX-License-Identifier: GPL-3.0-or-later
// Marlink end to end: three programs, each in a process of its own on a host of its own of a
// LAN that the test makes (network namespaces on one bridge), used only through their windows.
// They come one after the other and connect through the dialog's automatic mode, so that two
// and then three sit at the table; they play a party to its end by clicks on their cards and
// chat; in the next party one of them is closed while a card of another is still flying, and
// the two left are told. The pictures of the same moments on every peer are put side by side
// in the build tree's screenshot folder.
#include "NamespaceLab.h"
#include "Peer.h"
#include "ProgramPeer.h"

#include <QDir>
#include <QImage>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace marlinktest;
using namespace std::chrono_literals;
using nettest::NamespaceChild;
using nettest::NamespaceLab;

const std::vector<std::string> kNames{"Аня", "Боря", "Вера"};
// What each types into his chat line: the host nothing.
const std::vector<std::string> kTyped{"", "Привет!", "abc"};
const std::string kPeerShots = VELKOR_SCREENSHOT_DIR "/marlink-peers";
constexpr int kPeers = 3;

// A card of this peer's own held in its flight until a stop comes (or a bound passes).
enum Hold { kOff, kArmed, kHeld, kCutShort, kNotCut };

std::string Joined(const std::vector<std::string>& items) {
    std::string all;
    for (const std::string& item : items)
        all += (all.empty() ? "" : ", ") + item;
    return all;
}

// The other players' rows that peer i's board shows once both lines have come.
std::vector<std::string> HeardBy(int i) {
    std::vector<std::string> rows;
    for (int j = 0; j < kPeers; ++j)
        if (j != i)
            rows.push_back(kNames[j] + "=" + kTyped[j]);
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Holds the first card glide after the next click of this process until a stop comes (or a
// bound passes): its first pause, and with it every animation of this peer, waits.
void HoldTheNextFlight(ProgramPeer& peer, std::atomic<int>& hold) {
    const auto& stop = peer.View().table.pack.animations.staticStopProcess;
    timing::SetWaitHook([&hold](std::chrono::milliseconds d) {
        int armed = kArmed;
        if (d == timing::kMoveStepWait)
            hold.compare_exchange_strong(armed, kHeld);
    });
    timing::SetHoldHook([&hold, &stop, bound = std::chrono::steady_clock::time_point{}]() mutable {
        if (hold != kHeld)
            return false;
        const auto now = std::chrono::steady_clock::now();
        if (bound == std::chrono::steady_clock::time_point{})
            bound = now + 20s;
        if (!stop && now < bound)
            return true;
        hold = stop ? kCutShort : kNotCut;
        return false;
    });
    peer.beforeClick = [&hold] {
        int off = kOff;
        hold.compare_exchange_strong(off, kArmed);
    };
}

// The moments of play at which every peer stops, waits until nothing moves and takes its
// picture.
std::string ShotWhenQuiet(ProgramPeer& peer, const std::string& moment) {
    if (!peer.Until([&] { return peer.Quiet(); }, 15s, false) || !peer.Shot(moment))
        return "no picture of " + moment;
    return peer.Barrier() ? "" : "not let on after " + moment;
}

// Everything peer i does, barrier by barrier; what went wrong, or empty.
std::string Play(ProgramPeer& peer, int i) {
    if (!peer.Start())
        return "did not start";
    const int role = i == 0 ? CDirectPlay::kHost : CDirectPlay::kClient;
    if (!peer.ConnectAutomatically(role, i == 1 ? "search" : ""))
        return "not connected: " + peer.Label();
    if (!peer.Barrier())
        return "not let on after connecting";
    for (int players = i + 1; players <= kPeers; ++players) {
        if (!peer.Until([&] { return peer.Seated(players); }, 30s, false))
            return "not seated with " + std::to_string(players) + ": " + peer.Label();
        peer.Note(peer.Label());
        if (!peer.Barrier())
            return "not let on when seated";
    }

    if (i == 0 && !peer.StartParty())
        return "no party";
    if (!peer.Until([&] { return !peer.View().partyEnded; }, 30s))
        return "the party did not begin";
    peer.Type(QString::fromStdString(kTyped[i]));
    if (!peer.Until([&] { return peer.ChatRows() == HeardBy(i) && peer.CardsOnTable() > 2; }, 30s))
        return "did not hear the others: " + Joined(peer.ChatRows());
    if (!peer.Barrier())
        return "not let on after the chat";
    peer.Note(Joined(peer.ChatRows()));
    if (std::string failed = ShotWhenQuiet(peer, "chat"); !failed.empty())
        return failed;

    if (!peer.PlayParty())
        return "the party did not end: " + peer.Label();
    peer.Note(Joined(peer.Standings()));
    if (!peer.Barrier())
        return "not let on after the party";
    if (std::string failed = ShotWhenQuiet(peer, "statistics"); !failed.empty())
        return failed;
    if (!peer.CloseStatistics())
        return "the statistics did not close";
    if (std::string failed = ShotWhenQuiet(peer, "party-end"); !failed.empty())
        return failed;

    std::atomic<int> hold{kOff};
    if (i == 2)
        HoldTheNextFlight(peer, hold);
    if (i == 0 && !peer.StartParty())
        return "no second party";
    if (!peer.Until([&] { return !peer.View().partyEnded; }, 30s))
        return "the second party did not begin";
    if (i == 2 && !peer.Until([&] { return hold >= kHeld; }, 60s))
        return "no card of its own took off";
    // The others play on while they wait: nothing comes until the card has landed.
    if (!peer.Barrier(i != 2))
        return "not let on while the card flies";
    if (i == 1)
        return peer.Close() ? "" : "did not close in order";

    const QString left =
        QString::fromStdString("Игру покинул игрок " + kNames[1] + "!\nПартия прервана!");
    if (!peer.Until([&] { return peer.HasShown(left) && peer.Seated(2); }, 30s, false))
        return "not told of the leave: " + peer.Label();
    peer.Note(peer.Label());
    if (i == 2)
        peer.Note(hold == kCutShort ? "the flight was cut short" : "the flight went on");
    if (!peer.Barrier())
        return "not let on after the leave";
    return peer.Close() ? "" : "did not close in order";
}

// The peers' processes, the host first, each let on from one barrier to the next together.
class Programs {
public:
    bool Start(const std::string& netns, int i) {
        children.push_back(
            std::make_unique<NamespaceChild>(netns, [i](NamespaceChild& c) -> std::string {
                ProgramPeer peer(&c, kNames[i], std::to_string(i), kPeerShots);
                const std::string failed = Play(peer, i);
                return (failed.empty() ? "" : "FAILED: " + kNames[i] + ": " + failed + "\n") +
                       peer.Report();
            }));
        reports.emplace_back();
        return children.back()->WaitReady(60s);
    }
    // Lets every peer still playing go on and waits for all at the next barrier, but for
    // `leaving`, which ends instead.
    bool Step(int leaving = -1) {
        for (auto& c : children)
            if (c)
                c->Go();
        if (leaving >= 0) {
            reports[leaving] = children[leaving]->Finish(60s);
            children[leaving].reset();
        }
        bool all = true;
        for (auto& c : children)
            all = (!c || c->WaitReady(120s)) && all;
        return all;
    }
    std::vector<std::string> Finish() {
        for (std::size_t i = 0; i < children.size(); ++i)
            if (children[i]) {
                children[i]->Go();
                reports[i] = children[i]->Finish(60s);
            }
        return reports;
    }
    std::string Failures() {
        std::string failures;
        for (const std::string& r : Finish())
            failures += r.rfind("note: ", 0) == 0 || r.rfind("shown: ", 0) == 0 || r.empty()
                            ? ""
                            : r.substr(0, 600) + "\n";
        return failures;
    }

private:
    std::vector<std::unique_ptr<NamespaceChild>> children;
    std::vector<std::string> reports;
};

// The peers' pictures of one moment side by side, the host's first; false when one is missing.
bool SideBySide(const std::string& moment) {
    std::vector<QImage> shots;
    int width = 0;
    int height = 0;
    for (int i = 0; i < kPeers; ++i) {
        const QString path =
            QString::fromStdString(kPeerShots + "/" + moment + "-") + QString::number(i) + ".png";
        shots.push_back(QImage(path).convertToFormat(QImage::Format_RGB32));
        if (shots.back().isNull())
            return false;
        width += shots.back().width() + (i ? 8 : 0);
        height = std::max(height, shots.back().height());
    }
    QImage all(width, height, QImage::Format_RGB32);
    all.fill(QColor(64, 64, 64));
    int x = 0;
    for (const QImage& shot : shots) {
        for (int y = 0; y < shot.height(); ++y)
            std::memcpy(all.scanLine(y) + x * 4, shot.constScanLine(y),
                        static_cast<std::size_t>(shot.width()) * 4);
        x += shot.width() + 8;
    }
    return all.save(QString::fromStdString(VELKOR_SCREENSHOT_DIR "/marlink-" + moment + ".png"));
}

TEST(ProgramTest, ThreeProgramsConnectPlayAPartyChatAndOneLeavesWhileACardFlies) {
    if (const std::string why = NamespaceLab::Unavailable(); !why.empty())
        GTEST_SKIP() << why;
    NamespaceLab lab;
    ASSERT_TRUE(lab.AddBridgedHosts(kPeers));
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(kPeerShots)));
    Programs programs;
    for (int i = 0; i < kPeers; ++i) {
        ASSERT_TRUE(programs.Start(lab.Hosts()[i], i)) << programs.Failures();
        ASSERT_TRUE(programs.Step()) << programs.Failures();
    }
    // Heard, the chat's picture, the party's end, its two pictures, the card in flight.
    for (int step = 0; step < 6; ++step)
        ASSERT_TRUE(programs.Step()) << "step " << step << "\n" << programs.Failures();
    ASSERT_TRUE(programs.Step(1)) << programs.Failures();
    const std::vector<std::string> reports = programs.Finish();
    for (const std::string& r : reports) {
        ASSERT_EQ(LinesOf(r, "FAILED: "), std::vector<std::string>{}) << r;
        ASSERT_NE(r.rfind("the child", 0), 0u) << r;
    }

    const std::vector<std::string> host = LinesOf(reports[0], "note: ");
    const std::vector<std::string> guest = LinesOf(reports[1], "note: ");
    const std::vector<std::string> last = LinesOf(reports[2], "note: ");
    ASSERT_EQ(host.size(), 6u) << reports[0];
    ASSERT_EQ(guest.size(), 4u) << reports[1];
    ASSERT_EQ(last.size(), 5u) << reports[2];
    // Alone, then two, then three.
    EXPECT_EQ(std::vector(host.begin(), host.begin() + 3),
              (std::vector<std::string>{"Ждем подключения игроков!", "Вам начинать партию!",
                                        "Вам начинать партию!"}));
    EXPECT_EQ(std::vector(guest.begin(), guest.begin() + 2),
              (std::vector<std::string>(2, "Ждите начала партии!")));
    EXPECT_EQ(last[0], "Ждите начала партии!");
    // Each board shows the two others' lines, and nobody his own.
    EXPECT_EQ(host[3], Joined(HeardBy(0)));
    EXPECT_EQ(guest[2], Joined(HeardBy(1)));
    EXPECT_EQ(last[1], Joined(HeardBy(2)));
    // The party ended alike on every table, with a player out of money.
    EXPECT_EQ(guest[3], host[4]);
    EXPECT_EQ(last[2], host[4]);
    EXPECT_NE(host[4].find(" 0 "), std::string::npos) << host[4];
    // The leaver's stop cut the flight short; the two left were told, and the host may begin.
    EXPECT_EQ(host[5], "Вам начинать партию!");
    EXPECT_EQ(last[3], "Ждите начала партии!");
    EXPECT_EQ(last[4], "the flight was cut short");
    const std::string told = "Игру покинул игрок " + kNames[1] + "!\\nПартия прервана!";
    for (int i : {0, 2}) {
        const std::vector<std::string> shown = LinesOf(reports[i], "shown: ");
        EXPECT_EQ(std::count(shown.begin(), shown.end(), told), 1) << reports[i];
    }

    for (const char* moment : {"chat", "statistics", "party-end"})
        EXPECT_TRUE(SideBySide(moment)) << moment;
    QFile::remove(VELKOR_SCREENSHOT_DIR "/marlink-search.png");
    EXPECT_TRUE(QFile::copy(QString::fromStdString(kPeerShots + "/search-1.png"),
                            VELKOR_SCREENSHOT_DIR "/marlink-search.png"));
}

} // namespace
