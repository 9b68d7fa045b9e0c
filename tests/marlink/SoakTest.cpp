// SPDX-License-Identifier: GPL-3.0-or-later
#include "Peer.h"
#include "tests/Pace.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <random>
#include <sstream>

// Party after party of four, each peer in a process of its own over the real session on
// loopback; between two parties one player, drawn by lot (the same lot in every process),
// leaves the session and joins it again. After each party every process writes down its
// resident memory, its threads and its open descriptors: no thread and no descriptor may be
// left over from one party to the next, and every party is the same on every table.
// MARLINK_SOAK_PARTIES sets how many parties (scripts/soak runs a hundred); three by default.
namespace {

using namespace marlinktest;

struct Usage {
    long rssKb = 0;
    long threads = 0;
    long fds = 0;
};

long StatusField(const std::string& name) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(name + ":", 0) == 0)
            return std::stol(line.substr(name.size() + 1));
    return -1;
}

Usage Now() {
    Usage u{StatusField("VmRSS"), StatusField("Threads"), 0};
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        static_cast<void>(entry);
        ++u.fds;
    }
    return u;
}

std::string Line(int party, const Usage& u) {
    return "usage " + std::to_string(party) + " " + std::to_string(u.rssKb) + " " +
           std::to_string(u.threads) + " " + std::to_string(u.fds);
}

// A line of Line without its word.
Usage Parse(const std::string& line, int* party) {
    std::istringstream in(line);
    Usage u;
    in >> *party >> u.rssKb >> u.threads >> u.fds;
    return u;
}

std::string Name(int index) {
    return "Игрок " + std::to_string(index + 1);
}

int Parties() {
    const char* set = std::getenv("MARLINK_SOAK_PARTIES");
    return set ? std::max(1, std::atoi(set)) : 3;
}

// The id of the seat called name, 0 when nobody sits there.
CDirectPlay::PlayerId IdOf(const Peer& peer, const std::string& name) {
    for (int seat = 1; seat <= CDecoration::kMaxPlayers; ++seat)
        if (peer.view.table.Player(seat).GetName() == name)
            return peer.view.table.Player(seat).data.playerId;
    return 0;
}

// One peer's parties. A worker that has just ended, or a connection that is still closing,
// takes a moment to go: the count is taken once it is back at the first party's, or after a
// while, when it is what it is.
std::string Soak(Peer& peer, int index, int parties, int port, const std::string& address) {
    std::mt19937 lot(20270102);
    Usage first;
    for (int party = 1; party <= parties; ++party) {
        const std::string at = "party " + std::to_string(party) + ": ";
        if (!peer.Until([&] { return peer.Seated(4, 4); }, 60s) || !peer.Barrier())
            return at + "not seated: " + peer.Seats();
        if (std::string failed = peer.StartAndPlay(index == 0, "party"); !failed.empty())
            return at + failed;
        std::hash<std::string> hash;
        std::string digests;
        for (const std::string& d : LastParty(peer.view.digests))
            digests += d + "\n";
        peer.Note("party " + std::to_string(party) + " " + std::to_string(hash(digests)));
        // The record would grow with every party.
        peer.view.digests.clear();
        if (party > 1)
            peer.Until(
                [&] {
                    const Usage u = Now();
                    return u.threads <= first.threads && u.fds <= first.fds;
                },
                10s, false);
        const Usage now = Now();
        if (party == 1)
            first = now;
        peer.Note(Line(party, now));
        if (!peer.Barrier())
            return at + "not let on";
        if (party == parties)
            break;
        const int leaver = 1 + static_cast<int>(lot() % 3);
        if (index == leaver) {
            peer.Disconnect();
            if (!peer.Until([&] { return peer.view.directPlay.sessionPlayers == 0; }, 30s, false) ||
                !peer.Connect(false, port, address))
                return at + "could not come back";
            continue;
        }
        const CDirectPlay::PlayerId gone = IdOf(peer, Name(leaver));
        if (!peer.Until(
                [&] {
                    const CDirectPlay::PlayerId id = IdOf(peer, Name(leaver));
                    return id != 0 && id != gone;
                },
                60s))
            return at + Name(leaver) + " did not come back: " + peer.Seats();
    }
    return Closes(peer);
}

TEST(SoakTest, PartyAfterPartyWithPlayersComingAndGoingLeavesNoThreadNorDescriptor) {
    TestPace pace;
    Session session;
    const int parties = Parties();
    const int port = session.port;
    const std::string address = session.address;
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(session.Start(Name(i), [=](Peer& peer) {
            return Soak(peer, i, parties, port, address);
        })) << Failures(session.Finish());
    for (int step = 0; step < 2 * parties; ++step)
        ASSERT_TRUE(session.Step()) << "step " << step << "\n" << Failures(session.Finish());
    const std::vector<std::string> reports = session.Finish();
    ASSERT_EQ(Failures(reports), "");
    std::vector<std::string> hostParties;
    for (const std::string& n : LinesOf(reports[0], "note: party "))
        hostParties.push_back(n.substr(n.find(' ') + 1));
    ASSERT_EQ(hostParties.size(), static_cast<std::size_t>(parties));
    for (std::size_t i = 0; i < reports.size(); ++i) {
        std::vector<std::string> own;
        for (const std::string& n : LinesOf(reports[i], "note: party "))
            own.push_back(n.substr(n.find(' ') + 1));
        EXPECT_EQ(own, hostParties) << "the parties on " << Name(static_cast<int>(i));
        const std::vector<std::string> usage = LinesOf(reports[i], "note: usage ");
        ASSERT_EQ(usage.size(), static_cast<std::size_t>(parties));
        int party = 0;
        const Usage first = Parse(usage.front(), &party);
        const Usage last = Parse(usage.back(), &party);
        EXPECT_LE(last.threads, first.threads) << Name(static_cast<int>(i));
        EXPECT_LE(last.fds, first.fds) << Name(static_cast<int>(i));
        // For the record: the first, middle and last party.
        for (const std::size_t k : {std::size_t{0}, (usage.size() - 1) / 2, usage.size() - 1}) {
            const Usage u = Parse(usage[k], &party);
            std::cout << Name(static_cast<int>(i)) << ", party " << party << ": RSS " << u.rssKb
                      << " KiB, " << u.threads << " threads, " << u.fds << " descriptors\n";
        }
    }
}

} // namespace
