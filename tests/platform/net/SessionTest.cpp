// SPDX-License-Identifier: GPL-3.0-or-later
#include "Harness.h"

#include <array>
#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace nettest;

std::uint32_t FlagsOf(const Peer& peer, PlayerId id) {
    std::array<std::uint8_t, kMaxPlayerData> buffer{};
    std::size_t size = 0;
    std::uint32_t flags = 0;
    EXPECT_EQ(peer.GetPeerInfo(id, buffer, &size, &flags), S_OK);
    return flags;
}

TEST(NetSessionTest, HostAndJoinerEachCreateTheirOwnPlayerFirst) {
    TestPeer host, guest;
    ASSERT_EQ(host.peer.SetPeerInfo(Record("host").View()), S_OK);
    ASSERT_EQ(guest.peer.SetPeerInfo(Record("guest").View()), S_OK);
    host.Host();
    ASSERT_EQ(guest.Join(host), S_OK);
    // The guest's player has to be in the host's log before the snapshot, or event 2 below might
    // not be there yet.
    ASSERT_TRUE(host.WaitForPlayers(2));

    // The host's order is fixed: its own player, the connect indication, then the guest's player.
    // at() throws on a shorter log instead of reading past its end.
    std::vector<Event> hostEvents = host.log.Snapshot();
    auto* hostSelf = std::get_if<CreatePlayer>(&hostEvents.at(0));
    ASSERT_TRUE(hostSelf);
    EXPECT_EQ(hostSelf->flags, DPNPLAYER_LOCAL | DPNPLAYER_HOST);
    EXPECT_EQ(hostSelf->data, Record("host"));
    EXPECT_TRUE(std::holds_alternative<IndicateConnect>(hostEvents.at(1)));
    auto* hostSeesGuest = std::get_if<CreatePlayer>(&hostEvents.at(2));
    ASSERT_TRUE(hostSeesGuest);
    EXPECT_EQ(hostSeesGuest->flags, 0u);
    EXPECT_EQ(hostSeesGuest->data, Record("guest"));

    std::vector<Event> guestEvents = guest.log.Snapshot();
    // Exactly three events: the guest itself, the host, and the completion last, so a joiner knows
    // the players before it learns that its join succeeded.
    ASSERT_EQ(guestEvents.size(), 3u);
    auto* guestSelf = std::get_if<CreatePlayer>(&guestEvents[0]);
    auto* guestSeesHost = std::get_if<CreatePlayer>(&guestEvents[1]);
    ASSERT_TRUE(guestSelf && guestSeesHost);
    EXPECT_EQ(guestSelf->flags, DPNPLAYER_LOCAL);
    EXPECT_EQ(guestSelf->id, hostSeesGuest->id);
    EXPECT_EQ(guestSeesHost->id, hostSelf->id);
    EXPECT_EQ(guestSeesHost->flags, DPNPLAYER_HOST);
    EXPECT_EQ(guestSeesHost->data, Record("host"));
    EXPECT_TRUE(std::holds_alternative<ConnectComplete>(guestEvents[2]));
    EXPECT_NE(guestSelf->id, 0u);
    EXPECT_NE(guestSelf->id, hostSelf->id);

    EXPECT_EQ(FlagsOf(guest.peer, guestSeesHost->id), DPNPLAYER_HOST);
    EXPECT_EQ(FlagsOf(host.peer, hostSelf->id), DPNPLAYER_LOCAL | DPNPLAYER_HOST);
    Endpoint hostAddress;
    // The guest must know the host by the port it listens on.
    ASSERT_EQ(guest.peer.GetPeerAddress(guestSeesHost->id, &hostAddress), S_OK);
    EXPECT_EQ(hostAddress, (Endpoint{"127.0.0.1", host.Port()}));
}

TEST(NetSessionTest, FourMakeAFullMeshAndTheFifthIsRefused) {
    std::array<TestPeer, 5> peers;
    peers[0].Host();
    for (int i = 1; i < 4; ++i)
        ASSERT_EQ(peers[i].Join(peers[0]), S_OK) << "peer " << i;
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(peers[i].WaitForPlayers(4)) << "peer " << i;
    // Equal player sets mean that every peer knows the same four ids, not merely the same number
    // of players.
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(peers[i].Players(), peers[0].Players());
    EXPECT_FALSE(peers[0].Players().contains(0));

    // The limit of four counts the host, so three joiners fill the session.
    EXPECT_EQ(peers[4].Join(peers[0]), DPNERR_SESSIONFULL);
    EXPECT_TRUE(peers[4].log.All<CreatePlayer>().empty());
    std::vector<Endpoint> addresses;
    peers[4].peer.GetLocalHostAddresses(&addresses);
    EXPECT_TRUE(addresses.empty()) << "a refused joiner listens no more";
    // Every link of the mesh carries: each of the four hears from each other one.
    for (int i = 0; i < 4; ++i) {
        // Without loopback a sender does not hear itself, so each peer is due 4 - 1 = 3 messages.
        Bytes mark = {static_cast<std::uint8_t>(i)};
        ASSERT_EQ(peers[i].peer.SendToAll(mark, Peer::Loopback::No), S_OK);
    }
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(peers[i].log.WaitForCount<Receive>(3)) << "peer " << i;
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(peers[i].Players().size(), 4u) << "the refusal took nobody away";
}

// The host admits them one after the other, so each later one links with the earlier ones.
TEST(NetSessionTest, JoinersAtTheSameTimeAllJoinAndAllLinkWithEachOther) {
    std::array<TestPeer, 4> peers;
    peers[0].Host();
    std::array<Handle, 4> handles{};
    // All three connects are started before any result is awaited, so the joins overlap at the
    // host.
    for (int i = 1; i < 4; ++i)
        ASSERT_EQ(peers[i].peer.Connect(Description(), "127.0.0.1", peers[0].Port(), &handles[i]),
                  S_OK);
    for (int i = 1; i < 4; ++i) {
        ASSERT_TRUE(peers[i].log.WaitForCount<ConnectComplete>(1)) << "peer " << i;
        EXPECT_EQ(peers[i].log.All<ConnectComplete>().front().result, S_OK) << "peer " << i;
    }
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(peers[i].WaitForPlayers(4)) << "peer " << i;
        EXPECT_EQ(peers[i].Players(), peers[0].Players()) << "peer " << i;
    }
}

// A player sends its last messages, leaves and at once joins again, time after time, to a full
// session. It leaves by closing its session, which returns once the host has read those
// messages and the end of its link; or its program ends and the system closes its socket, and
// the host may still be reading the messages when the new join comes. Either way the seat is
// free for the join, and a closed session's last messages all arrive.
TEST(NetSessionTest, APlayerWhoLeavesAndRejoinsAtOnceIsNeverRefusedAsFull) {
    constexpr int kRounds = 100;
    constexpr std::size_t kLast = 50;
    // These three stay throughout. The leaver takes the fourth and last seat, so each rejoin
    // succeeds only if the old seat has been given up.
    std::array<TestPeer, 3> peers;
    peers[0].Host();
    for (int i = 1; i < 3; ++i)
        ASSERT_EQ(peers[i].Join(peers[0]), S_OK) << "peer " << i;

    TestPeer leaver;
    ASSERT_EQ(leaver.Join(peers[0]), S_OK);
    const Bytes bye = {0xB7};
    const PlayerId host = peers[0].LocalId();
    for (int round = 0; round < kRounds; ++round) {
        // Read before the restart, because the rejoined player has another id and the last
        // messages are counted under the old one.
        PlayerId left = leaver.LocalId();
        for (std::size_t n = 0; n < kLast; ++n)
            ASSERT_EQ(leaver.peer.SendToPlayer(host, bye), S_OK);
        leaver.Restart();
        ASSERT_EQ(leaver.Join(peers[0]), S_OK) << "closing, round " << round;
        // Nobody else sends: the host's messages in all are the leavers' last ones.
        EXPECT_TRUE(peers[0].log.WaitForCount<Receive>((round + 1) * kLast)) << "round " << round;
        // The wait above uses the running total, 50 after round 0 and 5000 after round 99. This
        // checks that the player who just left sent exactly 50 of them.
        EXPECT_EQ(peers[0].ReceivedFrom(left).size(), kLast) << "round " << round;
    }
    leaver.peer.Close();
    // The leaver's seat must be free before the raw client can take it as the fourth player.
    ASSERT_TRUE(peers[0].WaitForPlayers(3));

    // All 50 frames go into one buffer, so that a single write hands them over right before the
    // socket is closed.
    Bytes last;
    for (std::size_t n = 0; n < kLast; ++n) {
        Bytes frame = EncodeFrame(DataFrame{bye});
        last.insert(last.end(), frame.begin(), frame.end());
    }
    auto raw = std::make_unique<RawClient>(peers[0].Port());
    ASSERT_NE(raw->JoinSession(), 0u);
    for (int round = 0; round < kRounds; ++round) {
        raw->Write(last);
        // Destroyed first on purpose: plain assignment would construct the new client while the
        // old one still existed.
        raw.reset();
        raw = std::make_unique<RawClient>(peers[0].Port());
        ASSERT_NE(raw->JoinSession(), 0u) << "program ended, round " << round;
    }
}

TEST(NetSessionTest, PlayerDataSetOnOnePeerArrivesOnTheOthers) {
    std::array<TestPeer, 3> peers;
    peers[0].Host();
    ASSERT_EQ(peers[1].Join(peers[0]), S_OK);
    ASSERT_EQ(peers[2].Join(peers[0]), S_OK);
    for (TestPeer& p : peers)
        ASSERT_TRUE(p.WaitForPlayers(3));

    Bytes record(kMaxPlayerData);
    // The values count up from 0xE0 and the cast wraps after 0xFF, so byte 31 is 0xFF and a byte
    // 32 would be 0.
    for (std::size_t i = 0; i < record.size(); ++i)
        record[i] = static_cast<std::uint8_t>(0xE0 + i); // code page 1251 letters and more
    ASSERT_EQ(peers[1].peer.SetPeerInfo(record), S_OK);
    PlayerId changed = peers[1].LocalId();
    for (int i : {0, 2}) {
        ASSERT_TRUE(peers[i].log.WaitForCount<PeerInfoChanged>(1)) << "peer " << i;
        EXPECT_EQ(peers[i].log.All<PeerInfoChanged>().front().id, changed);
        std::array<std::uint8_t, kMaxPlayerData> got{};
        std::size_t size = 0;
        ASSERT_EQ(peers[i].peer.GetPeerInfo(changed, got, &size), S_OK);
        EXPECT_EQ(Bytes(got.begin(), got.begin() + size), record);
        // A buffer that is too small fails the call, yet size still reports the length needed, so
        // a caller can ask again with enough room.
        std::array<std::uint8_t, 4> small{};
        EXPECT_EQ(peers[i].peer.GetPeerInfo(changed, small, &size), DPNERR_BUFFERTOOSMALL);
        EXPECT_EQ(size, kMaxPlayerData);
    }
    // The peer that makes the change gets no event for it; only the others are told.
    EXPECT_TRUE(peers[1].log.All<PeerInfoChanged>().empty());
}

TEST(NetSessionTest, IdsAreNeverGivenTwice) {
    TestPeer host, guest;
    host.Host();
    ASSERT_EQ(guest.Join(host), S_OK);
    PlayerId first = guest.LocalId();
    guest.Restart();
    // The host must have dropped the first player before the rejoin, which is when an id could be
    // handed out again.
    ASSERT_TRUE(host.WaitForPlayers(1));
    ASSERT_EQ(guest.Join(host), S_OK);
    // Greater, not just different: ids grow, so an id seen earlier cannot come back.
    EXPECT_GT(guest.LocalId(), first);
}

TEST(NetSessionTest, OperationsOutOfPlaceSayWhy) {
    // A TestPeer comes already initialized, hence the refusal of a second Initialize below, but it
    // is in no session until Host is called.
    TestPeer peer;
    Bytes one = {1};
    EXPECT_EQ(peer.peer.SendToAll(one, Peer::Loopback::Yes), DPNERR_NOCONNECTION);
    EXPECT_EQ(peer.peer.Initialize([](const Event&) {}), DPNERR_ALREADYINITIALIZED);
    EXPECT_EQ(peer.peer.CancelAsyncOperation(12345), DPNERR_INVALIDHANDLE);
    Handle handle = 0;
    EXPECT_EQ(peer.peer.Connect(Description(), "not an address", 2301, &handle),
              DPNERR_INVALIDHOSTADDRESS);
    peer.Host();
    EXPECT_EQ(peer.peer.Host(Description(), 0, "127.0.0.1"), DPNERR_ALREADYCONNECTED);
    EXPECT_EQ(peer.peer.Connect(Description(), "127.0.0.1", 2301, &handle),
              DPNERR_ALREADYCONNECTED);
    // Both ends of the size range: an empty message is an invalid argument, and one byte over
    // kMaxMessage has an error of its own.
    EXPECT_EQ(peer.peer.SendToAll({}, Peer::Loopback::Yes), E_INVALIDARG);
    EXPECT_EQ(peer.peer.SendToAll(Bytes(kMaxMessage + 1), Peer::Loopback::Yes),
              DPNERR_SENDTOOLARGE);
    // The peer is alone in its session, so the id after its own belongs to nobody.
    EXPECT_EQ(peer.peer.SendToPlayer(peer.LocalId() + 1, one), DPNERR_INVALIDPLAYER);
    EXPECT_EQ(peer.peer.SetPeerInfo(Bytes(kMaxPlayerData + 1)), E_INVALIDARG);
    std::size_t size = 0;
    EXPECT_EQ(peer.peer.GetPeerInfo(peer.LocalId() + 1, {}, &size), DPNERR_INVALIDPLAYER);

    // Close also undoes the initialization: a second Close and a new Host both report that, while
    // a player lookup just finds no such player.
    EXPECT_EQ(peer.peer.Close(), S_OK);
    EXPECT_EQ(peer.peer.Close(), DPNERR_UNINITIALIZED);
    EXPECT_EQ(peer.peer.Host(Description(), 0, "127.0.0.1"), DPNERR_UNINITIALIZED);
    EXPECT_EQ(peer.peer.GetPeerInfo(1, {}, &size), DPNERR_INVALIDPLAYER);
}

TEST(NetSessionTest, APortAlreadyTakenIsAnInvalidDeviceAddressAndThePeerCanTryAgain) {
    // Holds its port for the whole test, so both attempts below meet a port in use.
    SilentListener taken;
    TestPeer peer;
    EXPECT_EQ(peer.peer.Host(Description(), taken.Port(), "127.0.0.1"),
              DPNERR_INVALIDDEVICEADDRESS);
    EXPECT_EQ(peer.peer.Host(Description(), taken.Port(), ""), DPNERR_INVALIDDEVICEADDRESS)
        << "every interface includes the taken one";
    EXPECT_EQ(peer.Port(), 0) << "listening nowhere";
    EXPECT_TRUE(peer.log.Snapshot().empty());
    // The same peer object hosts after two failures, so a failed Host must leave nothing behind
    // that blocks the next one.
    peer.Host();
    EXPECT_NE(peer.Port(), 0);
}

} // namespace
