// SPDX-License-Identifier: GPL-3.0-or-later
#include "Harness.h"

#include <gtest/gtest.h>

namespace {

using namespace nettest;

// One period lasts the whole test, so that a budget spent stays spent; heartbeats are rare,
// so that they spend next to nothing of it, and silence never closes a link here.
PeerSettings FloodSettings() {
    PeerSettings settings = TestSettings();
    settings.heartbeatInterval = std::chrono::seconds(10);
    settings.silenceLimit = std::chrono::minutes(1);
    settings.handshakeTimeout = std::chrono::minutes(1);
    settings.readPeriod = std::chrono::minutes(1);
    return settings;
}

// A host with a guest, and a player of its own over a raw socket with the given receive
// buffer (0: the system's).
struct FloodedSession {
    FloodedSession(const PeerSettings& settings, int rawReceiveBuffer)
        : host(settings), guest(settings), raw(Hosted(host), rawReceiveBuffer) {}

    static std::uint16_t Hosted(TestPeer& peer) {
        peer.Host();
        return peer.Port();
    }
    // The guest and the host each hear the other's next message.
    bool Exchange() {
        PlayerId h = host.LocalId(), g = guest.LocalId();
        std::size_t atHost = ReceivedCount(host.log.Snapshot(), g);
        std::size_t atGuest = ReceivedCount(guest.log.Snapshot(), h);
        Bytes ping = {0x50};
        return guest.peer.SendToPlayer(h, ping) == S_OK &&
               host.peer.SendToPlayer(g, ping) == S_OK && host.WaitForReceived(g, atHost + 1) &&
               guest.WaitForReceived(h, atGuest + 1);
    }

    TestPeer host;
    TestPeer guest;
    RawClient raw;
};

struct Budget {
    std::string name;
    std::size_t messages;
    std::size_t bytes;
};

// The raw player sends far more than its budget at once; the host reads exactly the budget
// (the handshake's two frames spent part of it) and then no more within the period, while its
// other player's messages still come and go. (That reading goes on in the next period, whole
// and in order, the burst of the delivery test shows: it passes the default budget.)
TEST(NetFloodTest, AFloodingPlayerIsReadUpToItsBudgetWhileTheOthersGoOn) {
    constexpr std::size_t kRead = 50;
    constexpr std::size_t kSent = 200;
    const Bytes frame = EncodeFrame(DataFrame{Bytes(100, 0xF1)});
    const std::size_t handshake =
        EncodeFrame(JoinFrame{kApp, 1, Record("raw")}).size() + EncodeFrame(ReadyFrame{}).size();
    const std::vector<Budget> budgets = {
        {"messages", 2 + kRead, 1 << 20},
        {"bytes", 1 << 20, handshake + kRead * frame.size()},
    };
    for (const Budget& b : budgets) {
        PeerSettings settings = FloodSettings();
        settings.readMessagesPerPeriod = b.messages;
        settings.readBytesPerPeriod = b.bytes;
        FloodedSession s(settings, 0);
        ASSERT_EQ(s.guest.Join(s.host), S_OK) << b.name;
        PlayerId flooder = s.raw.JoinSession();
        ASSERT_NE(flooder, 0u) << b.name;
        ASSERT_TRUE(s.host.WaitForPlayers(3)) << b.name;

        Bytes flood;
        for (std::size_t i = 0; i < kSent; ++i)
            flood.insert(flood.end(), frame.begin(), frame.end());
        s.raw.Write(flood);
        ASSERT_TRUE(s.host.WaitForReceived(flooder, kRead)) << b.name;
        EXPECT_TRUE(s.Exchange()) << b.name;
        EXPECT_TRUE(s.Exchange()) << b.name;
        EXPECT_EQ(s.host.ReceivedFrom(flooder).size(), kRead) << b.name;
        EXPECT_EQ(s.host.Players().size(), 3u) << b.name << ": the flooder is paced, not dropped";
    }
}

// The raw player reads nothing, through a small window, so that what the host sends it piles
// up in the host's queue once the sockets' buffers are full; past the bound the host drops it.
TEST(NetFloodTest, APlayerThatReadsNothingIsDroppedOnceItsQueuePassesTheBound) {
    PeerSettings settings = FloodSettings();
    settings.writeQueueLimit = 64 * 1024;
    FloodedSession s(settings, 4096);
    ASSERT_EQ(s.guest.Join(s.host), S_OK);
    PlayerId deaf = s.raw.JoinSession();
    ASSERT_NE(deaf, 0u);
    ASSERT_TRUE(s.host.WaitForPlayers(3));

    // Far more than the buffers and the bound together; the host stops taking sends to the
    // player as soon as it is gone.
    const Bytes big(kMaxMessage, 0x5A);
    constexpr std::size_t kMostBytes = 64 << 20;
    for (std::size_t sent = 0; sent < kMostBytes; sent += big.size())
        if (s.host.peer.SendToPlayer(deaf, big) != S_OK)
            break;
    ASSERT_TRUE(s.host.WaitForPlayers(2));
    EXPECT_EQ(s.host.log.All<DestroyPlayer>().back().id, deaf);
    EXPECT_TRUE(s.guest.WaitForPlayers(2)) << "destroyed on the others too";
    EXPECT_TRUE(s.raw.ClosedByPeer());
    EXPECT_TRUE(s.Exchange());
}

} // namespace
