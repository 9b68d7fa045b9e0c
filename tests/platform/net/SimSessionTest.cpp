// SPDX-License-Identifier: GPL-3.0-or-later
// Whole sessions of two to four peers over the simulated network, each seed its own delays,
// jitter and losses, in simulated time.
#include "SimPeer.h"
#include "SimWorld.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace platform::net;
using namespace platform::net::sim;
using namespace std::chrono_literals;

namespace {

// The seeds the parties run: 1 to count, or 1 to VELKOR_SIM_SEEDS (scripts/simulate runs
// many), or only VELKOR_SIM_SEED, the one a failure names.
std::vector<std::uint64_t> Seeds(std::uint64_t count) {
    if (const char* one = std::getenv("VELKOR_SIM_SEED"))
        return {std::stoull(one)};
    if (const char* many = std::getenv("VELKOR_SIM_SEEDS"))
        count = std::stoull(many);
    std::vector<std::uint64_t> seeds;
    for (std::uint64_t seed = 1; seed <= count; ++seed)
        seeds.push_back(seed);
    return seeds;
}

asio::ip::address_v4 MachineAddress(int index) {
    return asio::ip::make_address_v4("10.0.0." + std::to_string(index + 1));
}

// A LAN of peers p0..pN-1 whose paths the seed draws: 0.2 to 5 ms one way, up to 3 ms of
// jitter, up to 3 % of lost segments; settings, where given, peer by peer.
class Party {
public:
    Party(std::uint64_t seed, int size, const std::vector<PeerSettings>& settings = {})
        : world(seed) {
        const std::string names[] = {"p0", "p1", "p2", "p3"};
        for (int i = 0; i < size; ++i)
            peers.push_back(std::make_unique<SimPeer>(
                world, names[i], MachineAddress(i),
                settings.empty() ? PeerSettings{} : settings.at(static_cast<std::size_t>(i))));
        for (int a = 0; a < size; ++a)
            for (int b = 0; b < size; ++b)
                if (a != b)
                    world.SetPath(MachineAddress(a), MachineAddress(b), DrawPath());
    }

    // p0 hosts, the next ones up to count ask to join all at once.
    bool JoinAll(std::size_t count = 0) {
        count = count == 0 ? peers.size() : count;
        if (FAILED(peers[0]->Host()))
            return false;
        for (std::size_t i = 1; i < count; ++i)
            if (FAILED(peers[i]->Connect(*peers[0])))
                return false;
        return Run([this, count] {
            return std::all_of(peers.begin(), peers.begin() + static_cast<std::ptrdiff_t>(count),
                               [this, count](const auto& p) {
                                   return p->View().size() == count &&
                                          (p.get() == peers[0].get() || p->ConnectResult() == S_OK);
                               });
        });
    }

    bool Run(const std::function<bool()>& done) { return world.RunUntil(done, 60s); }

    std::vector<SimPeer*> Alive() const {
        std::vector<SimPeer*> alive;
        for (const auto& p : peers)
            if (p->Alive())
                alive.push_back(p.get());
        return alive;
    }

    // Every peer still there sees the same players, count of them.
    bool Agree(std::size_t count) const {
        std::vector<SimPeer*> alive = Alive();
        return std::ranges::all_of(alive, [&](SimPeer* p) {
            return p->View().size() == count && p->View() == alive.front()->View();
        });
    }

    SimWorld world;
    std::vector<std::unique_ptr<SimPeer>> peers;

private:
    PathSettings DrawPath() {
        PathSettings path;
        path.delay = std::chrono::microseconds(200 + world.Random(4800));
        path.jitter = std::chrono::microseconds(world.Random(3000));
        path.lossPercent = static_cast<unsigned>(world.Random(4));
        return path;
    }
};

std::vector<std::string> From(const SimPeer& peer, PlayerId sender) {
    std::vector<std::string> texts;
    std::string prefix = std::to_string(sender) + ":";
    for (const std::string& r : peer.Received())
        if (r.starts_with(prefix))
            texts.push_back(r.substr(prefix.size()));
    return texts;
}

template <class E> std::vector<E> EventsOf(const SimPeer& peer) {
    std::vector<E> found;
    for (const Event& e : peer.Events())
        if (auto* x = std::get_if<E>(&e))
            found.push_back(*x);
    return found;
}

} // namespace

// Joins, every peer's messages at every other in its order, a leave, then the host's leave
// and its migration to the lowest id, after which the two left still talk.
TEST(SimSessionTest, FourPeersJoinTalkLeaveAndMigrateTheHost) {
    for (std::uint64_t seed : Seeds(40)) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Party party(seed, 4);
        auto& p = party.peers;
        ASSERT_TRUE(party.JoinAll());
        ASSERT_TRUE(party.Agree(4));
        EXPECT_EQ(p[0]->View().front(), "1 p0 host");

        for (int k = 0; k < 3; ++k)
            for (auto& sender : p)
                sender->Send(kAllPlayers, sender->Name() + "." + std::to_string(k));
        ASSERT_TRUE(party.Run([&] {
            return std::ranges::all_of(p, [](const auto& r) { return r->Received().size() == 9; });
        }));
        for (auto& receiver : p) {
            for (auto& sender : p) {
                if (receiver == sender)
                    continue;
                std::vector<std::string> inOrder;
                for (int k = 0; k < 3; ++k)
                    inOrder.push_back(sender->Name() + "." + std::to_string(k));
                EXPECT_EQ(From(*receiver, sender->LocalId()), inOrder)
                    << receiver->Name() << " from " << sender->Name();
            }
        }

        p[3]->Leave();
        ASSERT_TRUE(party.Run([&] { return party.Agree(3) && p[0]->View().size() == 3; }));
        p[0]->Leave();
        ASSERT_TRUE(party.Run([&] {
            return p[1]->View().size() == 2 && p[2]->View().size() == 2 &&
                   p[1]->View() == p[2]->View();
        }));
        PlayerId lowest = std::min(p[1]->LocalId(), p[2]->LocalId());
        for (SimPeer* q : {p[1].get(), p[2].get()}) {
            EXPECT_EQ(q->HostId(), lowest) << q->Name();
            ASSERT_EQ(EventsOf<HostMigrate>(*q).size(), 1u) << q->Name();
            EXPECT_EQ(EventsOf<HostMigrate>(*q).front().newHost, lowest);
        }
        p[1]->Send(kAllPlayers, "after");
        ASSERT_TRUE(party.Run([&] { return From(*p[2], p[1]->LocalId()).size() == 4; }));
        EXPECT_EQ(From(*p[2], p[1]->LocalId()).back(), "after");
    }
}

// A frozen machine says nothing more: only the heartbeats' silence limit finds it, not
// sooner; so with a machine cut off, which finds itself alone as late. A killed process's
// streams end, which the others see within a few trips.
TEST(SimSessionTest, FrozenPeersGoAfterTheSilenceLimitKilledOnesAtOnce) {
    const PeerSettings settings;
    // Its last frame came up to a heartbeat before it froze, or is still in flight then, late
    // by a retransmission at most.
    const auto lastWord = SimWorld::kRetransmit + 20ms;
    const auto silence = settings.silenceLimit;
    const auto beat = settings.heartbeatInterval;
    enum class Fault { Freeze, CutOff, Kill };
    struct Case {
        const char* name;
        int victim;
        Fault fault;
        SimWorld::Duration atLeast;
        SimWorld::Duration atMost;
    };
    const Case cases[] = {
        {"frozen client", 2, Fault::Freeze, silence - beat, silence + beat + lastWord},
        {"frozen host", 0, Fault::Freeze, silence - beat, silence + beat + lastWord},
        {"client cut off", 1, Fault::CutOff, silence - beat, silence + beat + lastWord},
        {"host cut off", 0, Fault::CutOff, silence - beat, silence + beat + lastWord},
        {"killed client", 1, Fault::Kill, 0ms, 2 * lastWord},
        {"killed host", 0, Fault::Kill, 0ms, 2 * lastWord},
    };
    for (const Case& c : cases) {
        for (std::uint64_t seed : Seeds(10)) {
            SCOPED_TRACE(std::string(c.name) + ", seed " + std::to_string(seed));
            Party party(seed, 3);
            auto& p = party.peers;
            ASSERT_TRUE(party.JoinAll());
            party.world.RunFor(2s);
            SimWorld::TimePoint start = party.world.Now();
            SimPeer& victim = *p[c.victim];
            std::vector<SimPeer*> others;
            for (auto& q : p)
                if (q.get() != &victim)
                    others.push_back(q.get());
            if (c.fault == Fault::Freeze)
                party.world.Freeze(victim.Machine().Address());
            if (c.fault == Fault::CutOff)
                for (SimPeer* q : others)
                    party.world.Cut(victim.Machine().Address(), q->Machine().Address());
            if (c.fault == Fault::Kill)
                victim.Kill();
            ASSERT_TRUE(party.Run([&] {
                return std::ranges::all_of(others,
                                           [](SimPeer* q) { return q->View().size() == 2; }) &&
                       (c.fault != Fault::CutOff || victim.View().size() == 1);
            }));
            SimWorld::Duration took = party.world.Now() - start;
            EXPECT_GE(took, c.atLeast);
            EXPECT_LE(took, c.atMost);
            EXPECT_EQ(others[0]->View(), others[1]->View());
            EXPECT_EQ(others[0]->HostId(), std::min(others[0]->LocalId(), others[1]->LocalId()));
            if (c.fault == Fault::CutOff) {
                EXPECT_EQ(victim.HostId(), victim.LocalId());
            }
        }
    }
}

namespace {

struct Outcome {
    std::vector<std::string> trace;
    std::vector<std::vector<std::string>> received;
};

// Three peers join, the host sends two lines, the last joiner leaves. With dropFrame the
// frame of the second line from the host to p2 never arrives.
Outcome Play(std::uint64_t seed, bool dropFrame) {
    Party party(seed, 3);
    auto& p = party.peers;
    Outcome outcome;
    if (!party.JoinAll())
        return outcome;
    p[0]->Send(kAllPlayers, "first");
    party.world.RunFor(50ms);
    if (dropFrame)
        party.world.DropNextWrite(p[0]->Machine().Address(), p[2]->Machine().Address());
    p[0]->Send(kAllPlayers, "second");
    party.world.RunFor(1s);
    p[2]->Leave();
    party.Run([&] { return party.Agree(2) && p[0]->View().size() == 2; });
    outcome.trace = party.world.TraceLines();
    for (auto& q : p)
        outcome.received.push_back(q->Received());
    return outcome;
}

} // namespace

TEST(SimSessionTest, ASeedDecidesTheWholeRunAndALostFrameShows) {
    Outcome clean = Play(7, false);
    ASSERT_GT(clean.trace.size(), 50u);
    EXPECT_EQ(Play(7, false).trace, clean.trace);
    EXPECT_NE(Play(8, false).trace, clean.trace);
    EXPECT_EQ(clean.received[1], clean.received[2]);

    Outcome mutated = Play(7, true);
    EXPECT_EQ(Play(7, true).trace, mutated.trace);
    EXPECT_NE(mutated.trace, clean.trace);
    EXPECT_EQ(mutated.received[1], clean.received[1]);
    EXPECT_NE(mutated.received[2], mutated.received[1]);
    EXPECT_EQ(mutated.received[2], (std::vector<std::string>{"1:first"}));
}

// A search by broadcast finds the one host on the session's port, with its players, and the
// new host there once the first one has left; the session is the same one.
TEST(SimSessionTest, TheHostAnswersSearchesAndItsSuccessorTakesOver) {
    for (std::uint64_t seed : Seeds(10)) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Party party(seed, 4);
        auto& p = party.peers;
        // The searcher's datagrams are not lost: a search asks once.
        for (int other = 0; other < 3; ++other) {
            party.world.SetPath(MachineAddress(3), MachineAddress(other), {});
            party.world.SetPath(MachineAddress(other), MachineAddress(3), {});
        }
        ASSERT_TRUE(party.JoinAll(3));
        SimPeer& searcher = *p[3];
        auto search = [&] {
            EXPECT_EQ(searcher.Search("255.255.255.255", 500ms), S_OK);
            EXPECT_TRUE(party.Run([&] { return searcher.SearchDone(); }));
            std::vector<EnumHostsResponse> found = searcher.Found();
            EXPECT_EQ(found.size(), 1u);
            return found.empty() ? EnumHostsResponse{} : found.back();
        };
        EnumHostsResponse first = search();
        EXPECT_EQ(first.sender, (Endpoint{"10.0.0.1", SimPeer::kPort}));
        EXPECT_EQ(first.description.currentPlayers, 3u);

        p[0]->Leave();
        ASSERT_TRUE(party.Run([&] {
            return p[1]->View().size() == 2 && p[1]->View() == p[2]->View() && p[1]->HostId() != 1;
        }));
        SimPeer& successor = p[1]->HostId() == p[1]->LocalId() ? *p[1] : *p[2];
        EnumHostsResponse second = search();
        EXPECT_EQ(second.sender.host, successor.Machine().Address().to_string());
        EXPECT_EQ(second.description.currentPlayers, 2u);
        EXPECT_EQ(second.description.instance, first.description.instance);
    }
}

// The host leaves while a fourth peer is joining. The peer next in line may take over and
// remove the failed joiner before the last one has seen the host go: that one must wait for
// the host's end, not take the new host for an impostor. Whatever became of the joiner, the
// peers left end as one session under the lowest id.
TEST(SimSessionTest, TheHostLeavingDuringAJoinLeavesOneSession) {
    for (std::uint64_t seed : Seeds(300)) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Party party(seed, 4);
        auto& p = party.peers;
        ASSERT_TRUE(party.JoinAll(3));
        ASSERT_EQ(p[3]->Connect(*p[0]), S_OK);
        party.world.RunFor(std::chrono::microseconds(party.world.Random(40000)));
        p[0]->Leave();
        auto settled = [&] {
            if (!p[3]->ConnectResult())
                return false;
            std::vector<SimPeer*> in;
            for (SimPeer* q : party.Alive())
                if (!q->View().empty())
                    in.push_back(q);
            if (in.size() < 2)
                return false;
            PlayerId lowest = in.front()->LocalId();
            for (SimPeer* q : in)
                lowest = std::min(lowest, q->LocalId());
            return std::ranges::all_of(in, [&](SimPeer* q) {
                return q->View().size() == in.size() && q->View() == in.front()->View() &&
                       q->HostId() == lowest;
            });
        };
        ASSERT_TRUE(party.Run(settled));
        // Nothing still on its way undoes it.
        party.world.RunFor(PeerSettings{}.handshakeTimeout + PeerSettings{}.silenceLimit);
        EXPECT_TRUE(settled());
        EXPECT_EQ(p[1]->View().size(), p[3]->ConnectResult() == S_OK ? 3u : 2u);
    }
}

// Only p1's path to the host is cut, and only p1 keeps the short silence limit, so p1 alone
// takes over; when p3 leaves it tells p2, who still has the host. What it sends from then
// on waits at p2 and is never applied: p2 goes on with the host, who removes p1 in the end; or,
// past p2's bound, p2 closes p1's link on its own first.
TEST(SimSessionTest, ASuccessorTheOthersNeverFollowIsNotApplied) {
    PeerSettings patient;
    patient.silenceLimit = 30s;
    PeerSettings small = patient;
    small.heldFramesLimit = 4;
    struct Case {
        const char* name;
        PeerSettings atP2;
        int messages;
        bool hostRemovesP1;
    };
    const Case cases[] = {
        {"within the bound", patient, 3, true},
        {"past the bound", small, 6, false},
    };
    for (const Case& c : cases) {
        for (std::uint64_t seed : Seeds(10)) {
            SCOPED_TRACE(std::string(c.name) + ", seed " + std::to_string(seed));
            Party party(seed, 4, {patient, PeerSettings{}, c.atP2, patient});
            auto& p = party.peers;
            // One after another, so that p1 is 2, next in line after the host.
            ASSERT_TRUE(party.JoinAll(2));
            for (int i : {2, 3}) {
                ASSERT_EQ(p[i]->Connect(*p[0]), S_OK);
                ASSERT_TRUE(party.Run([&] { return p[i]->ConnectResult() == S_OK; }));
            }
            ASSERT_TRUE(party.Run([&] { return party.Agree(4); }));
            ASSERT_EQ(p[1]->LocalId(), 2u);
            party.world.Cut(p[0]->Machine().Address(), p[1]->Machine().Address());
            ASSERT_TRUE(party.Run([&] { return p[1]->HostId() == p[1]->LocalId(); }));
            p[3]->Leave();
            ASSERT_TRUE(party.Run([&] {
                return p[1]->View().size() == 2 && p[0]->View().size() == 3 &&
                       p[2]->View().size() == 3;
            }));
            for (int k = 0; k < c.messages; ++k)
                p[1]->Send(kAllPlayers, "new host " + std::to_string(k));
            ASSERT_TRUE(party.Run([&] { return p[2]->View().size() == 2; }));
            EXPECT_EQ(p[0]->View().size(), c.hostRemovesP1 ? 2u : 3u);
            EXPECT_EQ(p[2]->HostId(), p[0]->LocalId());
            EXPECT_TRUE(From(*p[2], p[1]->LocalId()).empty());
            EXPECT_TRUE(EventsOf<HostMigrate>(*p[2]).empty());
            ASSERT_TRUE(party.Run([&] {
                return p[1]->View().size() == 1 && p[0]->View().size() == 2 &&
                       p[0]->View() == p[2]->View();
            }));
        }
    }
}
