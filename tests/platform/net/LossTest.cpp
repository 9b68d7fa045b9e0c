// SPDX-License-Identifier: GPL-3.0-or-later
#include "Harness.h"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace nettest;

// How a peer goes: it closes its session, or its machine vanishes and only the heartbeats
// tell.
enum class Going { Close, Vanish };

// A silence limit of 1 s, so that a vanished peer is noticed soon.
PeerSettings LossSettings() {
    PeerSettings settings = TestSettings();
    settings.heartbeatInterval = std::chrono::milliseconds(50);
    settings.silenceLimit = std::chrono::milliseconds(1000);
    return settings;
}

class NetLossTest : public ::testing::TestWithParam<Going> {
protected:
    NetLossTest() {
        for (std::unique_ptr<TestPeer>& p : peers_)
            p = std::make_unique<TestPeer>(LossSettings());
    }

    void Start(std::size_t count) {
        peers_[0]->Host();
        for (std::size_t i = 1; i < count; ++i)
            ASSERT_EQ(peers_[i]->Join(*peers_[0]), S_OK);
        for (std::size_t i = 0; i < count; ++i)
            ASSERT_TRUE(peers_[i]->WaitForPlayers(count));
    }
    void Lose(int i) {
        if (GetParam() == Going::Close)
            peers_[i]->peer.Close();
        else
            peers_[i]->peer.Freeze();
    }
    bool Destroyed(int at, PlayerId id) {
        return peers_[at]->log.WaitFor([id](const std::vector<Event>& events) {
            return std::ranges::any_of(events, [id](const Event& e) {
                auto* d = std::get_if<DestroyPlayer>(&e);
                return d && d->id == id;
            });
        });
    }
    // Sends one message from a to b and waits for it.
    bool Exchange(int a, int b) {
        Bytes hello = {0x42, static_cast<std::uint8_t>(a)};
        if (FAILED(peers_[a]->peer.SendToPlayer(peers_[b]->LocalId(), hello)))
            return false;
        PlayerId from = peers_[a]->LocalId();
        return peers_[b]->log.WaitFor([&](const std::vector<Event>& events) {
            return std::ranges::any_of(events, [&](const Event& e) {
                auto* r = std::get_if<Receive>(&e);
                return r && r->sender == from && r->data == hello;
            });
        });
    }

    std::array<std::unique_ptr<TestPeer>, 5> peers_;
};

TEST_P(NetLossTest, APeerThatGoesIsDestroyedOnEveryOther) {
    Start(3);
    PlayerId gone = peers_[2]->LocalId();
    Lose(2);
    EXPECT_TRUE(Destroyed(0, gone));
    EXPECT_TRUE(Destroyed(1, gone));
    EXPECT_TRUE(Exchange(0, 1));
    EXPECT_TRUE(Exchange(1, 0));
    EXPECT_TRUE(peers_[1]->log.All<HostMigrate>().empty());
}

// Peers 1 to 3 all name peer 1, the lowest id left, and it answers searches on the session's
// port with the port it takes joins on; a newcomer joins there and gets an id never given.
TEST_P(NetLossTest, WhenTheHostGoesTheLowestIdHostsOnEveryPeer) {
    Start(4);
    std::uint16_t sessionPort = peers_[0]->Port();
    PlayerId oldHost = peers_[0]->LocalId();
    PlayerId newHost = peers_[1]->LocalId();
    PlayerId highest = peers_[3]->LocalId();
    ASSERT_LT(newHost, peers_[2]->LocalId());
    Lose(0);
    for (int i = 1; i < 4; ++i) {
        ASSERT_TRUE(Destroyed(i, oldHost)) << "peer " << i;
        ASSERT_TRUE(peers_[i]->log.WaitForCount<HostMigrate>(1)) << "peer " << i;
        EXPECT_EQ(peers_[i]->log.All<HostMigrate>().front().newHost, newHost) << "peer " << i;
        // The new host is known before the old one is gone.
        const std::vector<Event> events = peers_[i]->log.Snapshot();
        const auto migrated = std::find_if(events.begin(), events.end(), [](const Event& e) {
            return std::holds_alternative<HostMigrate>(e);
        });
        const auto gone = std::find_if(events.begin(), events.end(), [&](const Event& e) {
            const auto* d = std::get_if<DestroyPlayer>(&e);
            return d && d->id == oldHost;
        });
        EXPECT_LT(migrated - events.begin(), gone - events.begin()) << "peer " << i;
        std::uint32_t flags = 0;
        std::size_t size = 0;
        ASSERT_EQ(peers_[i]->peer.GetPeerInfo(newHost, {}, &size, &flags), S_OK);
        EXPECT_TRUE(flags & DPNPLAYER_HOST) << "peer " << i;
    }

    TestPeer& newcomer = *peers_[4];
    Handle search = 0;
    ASSERT_EQ(newcomer.peer.EnumHosts(kApp, "127.0.0.1", sessionPort, 2000ms, &search), S_OK);
    ASSERT_TRUE(newcomer.log.WaitForCount<EnumHostsResponse>(1));
    EnumHostsResponse answer = newcomer.log.All<EnumHostsResponse>().front();
    EXPECT_EQ(answer.sender, (Endpoint{"127.0.0.1", peers_[1]->Port()}));
    EXPECT_EQ(answer.description.currentPlayers, 3u);
    ASSERT_EQ(newcomer.JoinAt(answer.sender.port), S_OK);
    EXPECT_GT(newcomer.LocalId(), highest);
    for (int i = 1; i < 5; ++i)
        EXPECT_TRUE(peers_[i]->WaitForPlayers(4)) << "peer " << i;
    EXPECT_TRUE(Exchange(4, 2));
    EXPECT_TRUE(Exchange(3, 4));
}

INSTANTIATE_TEST_SUITE_P(NetGoing, NetLossTest, ::testing::Values(Going::Close, Going::Vanish),
                         [](const auto& info) {
                             return info.param == Going::Close ? "Close" : "Vanish";
                         });

// Closing ends the session on the closing peer as well: everybody destroyed, itself last.
TEST(NetCloseTest, ClosingDestroysEveryPlayerLocallyTheLocalOneLast) {
    TestPeer host, guest;
    host.Host();
    ASSERT_EQ(guest.Join(host), S_OK);
    std::size_t before = guest.log.Snapshot().size();
    ASSERT_EQ(guest.peer.Close(), S_OK);
    std::vector<Event> events = guest.log.Snapshot();
    ASSERT_EQ(events.size(), before + 2);
    EXPECT_EQ(std::get<DestroyPlayer>(events[before]).id, host.LocalId());
    EXPECT_EQ(std::get<DestroyPlayer>(events[before + 1]).id, guest.LocalId());
}

} // namespace
