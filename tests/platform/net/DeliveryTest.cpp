// SPDX-License-Identifier: GPL-3.0-or-later
#include "Harness.h"

#include <array>
#include <gtest/gtest.h>
#include <thread>

namespace {

using namespace nettest;

constexpr int kBurst = 3000;

// A message of the burst: which sender, then its number, then filler of varying length, so
// that frames are cut at every place by the write queue's batches and the reads.
Bytes Numbered(std::uint8_t sender, std::uint32_t n) {
    Bytes m(4 + n % 200, 0xA5);
    m[0] = sender;
    m[1] = static_cast<std::uint8_t>(n);
    m[2] = static_cast<std::uint8_t>(n >> 8);
    m[3] = static_cast<std::uint8_t>(n >> 16);
    return m;
}

class NetDeliveryTest : public ::testing::Test {
protected:
    void SetUp() override {
        peers_[0].Host();
        for (int i = 1; i < 4; ++i)
            ASSERT_EQ(peers_[i].Join(peers_[0]), S_OK);
        for (TestPeer& p : peers_)
            ASSERT_TRUE(p.WaitForPlayers(4));
    }
    PlayerId Id(int i) const { return peers_[i].LocalId(); }

    std::array<TestPeer, 4> peers_;
};

// Peers 0, 1 and 2 send at once from threads of their own; peer 0 hears itself, the others
// don't. Every receiver gets every sender's burst whole and in the order sent.
TEST_F(NetDeliveryTest, BurstsFromThreeSendersArriveWholeAndInEachSendersOrder) {
    std::vector<std::thread> senders;
    for (std::uint8_t s = 0; s < 3; ++s)
        senders.emplace_back([this, s] {
            auto loopback = s == 0 ? Peer::Loopback::Yes : Peer::Loopback::No;
            for (std::uint32_t n = 0; n < kBurst; ++n)
                ASSERT_EQ(peers_[s].peer.SendToAll(Numbered(s, n), loopback), S_OK);
        });
    for (std::thread& t : senders)
        t.join();

    const std::array<std::size_t, 4> expected = {3 * kBurst, 2 * kBurst, 2 * kBurst, 3 * kBurst};
    for (int r = 0; r < 4; ++r)
        ASSERT_TRUE(peers_[r].log.WaitForCount<Receive>(expected[r], 60s)) << "receiver " << r;
    for (int r = 0; r < 4; ++r) {
        for (std::uint8_t s = 0; s < 3; ++s) {
            std::vector<Bytes> got = peers_[r].ReceivedFrom(Id(s));
            if (r == s && s != 0) {
                EXPECT_TRUE(got.empty()) << "sender " << int(s) << " heard itself";
                continue;
            }
            ASSERT_EQ(got.size(), std::size_t{kBurst}) << "receiver " << r << ", sender " << int(s);
            for (std::uint32_t n = 0; n < kBurst; ++n)
                ASSERT_EQ(got[n], Numbered(s, n)) << "receiver " << r << ", sender " << int(s);
        }
    }
}

// The end mark goes to everybody on the same links after the messages to one player, so that
// once it has arrived a message that went astray would have arrived too.
TEST_F(NetDeliveryTest, MessagesToOnePlayerReachItAloneAndInOrder) {
    for (std::uint32_t n = 0; n < 500; ++n)
        ASSERT_EQ(peers_[1].peer.SendToPlayer(Id(2), Numbered(1, n)), S_OK);
    ASSERT_EQ(peers_[1].peer.SendToPlayer(Id(1), Numbered(1, 0)), S_OK) << "to itself";
    Bytes end = {0xEE};
    ASSERT_EQ(peers_[1].peer.SendToAll(end, Peer::Loopback::No), S_OK);

    for (int r : {0, 2, 3})
        ASSERT_TRUE(peers_[r].log.WaitFor([&](const std::vector<Event>& events) {
            return std::ranges::any_of(events, [&](const Event& e) {
                auto* got = std::get_if<Receive>(&e);
                return got && got->data == end;
            });
        })) << "receiver "
            << r;
    std::vector<Bytes> atTwo = peers_[2].ReceivedFrom(Id(1));
    ASSERT_EQ(atTwo.size(), 501u);
    for (std::uint32_t n = 0; n < 500; ++n)
        ASSERT_EQ(atTwo[n], Numbered(1, n));
    EXPECT_EQ(peers_[0].ReceivedFrom(Id(1)), std::vector<Bytes>{end});
    EXPECT_EQ(peers_[3].ReceivedFrom(Id(1)), std::vector<Bytes>{end});
    ASSERT_TRUE(peers_[1].log.WaitForCount<Receive>(1));
    EXPECT_EQ(peers_[1].ReceivedFrom(Id(1)), std::vector<Bytes>{Numbered(1, 0)});
}

} // namespace
