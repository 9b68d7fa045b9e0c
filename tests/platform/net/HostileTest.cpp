// SPDX-License-Identifier: GPL-3.0-or-later
#include "Harness.h"

#include <gtest/gtest.h>

namespace {

using namespace nettest;

// Waits so long that only the peer's own judgement of a frame can close a link in a test.
PeerSettings PatientSettings() {
    return {std::chrono::milliseconds(50), std::chrono::minutes(1), std::chrono::minutes(1)};
}

Bytes LengthPrefix(std::uint32_t length) {
    return {static_cast<std::uint8_t>(length), static_cast<std::uint8_t>(length >> 8),
            static_cast<std::uint8_t>(length >> 16), static_cast<std::uint8_t>(length >> 24)};
}

// Offsets in a whole frame: the prefix 0-3, the kind at 4, a handshake's magic at 5-8 and
// version at 9-10.
Bytes Spoilt(const Frame& frame, std::size_t at, std::uint8_t change) {
    Bytes bytes = EncodeFrame(frame);
    bytes.at(at) ^= change;
    return bytes;
}

// The frame with its last byte left out, and its length saying so.
Bytes ShortByOne(const Frame& frame) {
    Bytes bytes = EncodeFrame(frame);
    bytes.pop_back();
    Bytes prefix = LengthPrefix(static_cast<std::uint32_t>(bytes.size() - kFrameHeaderSize));
    std::copy(prefix.begin(), prefix.end(), bytes.begin());
    return bytes;
}

struct BadInput {
    std::string name;
    std::vector<Bytes> writes;
};

class NetHostileTest : public ::testing::Test {
protected:
    explicit NetHostileTest(const PeerSettings& settings = PatientSettings())
        : host_(settings), guest_(settings) {}
    void SetUp() override {
        host_.Host();
        ASSERT_EQ(guest_.Join(host_), S_OK);
        ASSERT_TRUE(host_.WaitForPlayers(2));
    }
    // The session goes on: a message each way, and nobody came or went.
    void ExpectSessionGoesOn(const std::string& name) {
        std::size_t before = guest_.log.All<Receive>().size();
        Bytes ping = {0x50};
        ASSERT_EQ(host_.peer.SendToAll(ping, Peer::Loopback::No), S_OK);
        ASSERT_EQ(guest_.peer.SendToAll(ping, Peer::Loopback::No), S_OK);
        EXPECT_TRUE(guest_.log.WaitForCount<Receive>(before + 1)) << name;
        EXPECT_TRUE(host_.log.WaitForCount<Receive>(before + 1)) << name;
        EXPECT_EQ(host_.Players().size(), 2u) << name;
        EXPECT_EQ(guest_.Players().size(), 2u) << name;
    }

    // A raw connection that writes c's bytes is closed by the host, and the session goes on.
    void ExpectClosedAlone(const BadInput& c) {
        RawClient raw(host_.Port());
        for (const Bytes& bytes : c.writes)
            raw.Write(bytes);
        EXPECT_TRUE(raw.ClosedByPeer()) << c.name;
        ExpectSessionGoesOn(c.name);
    }

    TestPeer host_;
    TestPeer guest_;
};

TEST_F(NetHostileTest, ABadFrameClosesThatConnectionAloneAtOnce) {
    const WelcomeFrame welcome{7, 1, 8, {}, 2301, 4, {{1, AddressFamily::None, {}, 2301, {}}}};
    const Bytes join = EncodeFrame(JoinFrame{kApp, 1, Record("raw")});
    const std::vector<BadInput> cases = {
        {"a length over the largest frame", {LengthPrefix(kMaxFrameBody + 1)}},
        {"a length of 4 GiB", {LengthPrefix(0xFFFFFFFF)}},
        {"a length of 0", {LengthPrefix(0)}},
        {"an unknown kind", {{1, 0, 0, 0, 200}}},
        {"data before the handshake", {EncodeFrame(DataFrame{{1, 2, 3}})}},
        {"a heartbeat before the handshake", {EncodeFrame(HeartbeatFrame{})}},
        {"a ready before any join", {EncodeFrame(ReadyFrame{})}},
        {"a welcome sent to the host", {EncodeFrame(welcome)}},
        {"a join with a wrong magic", {Spoilt(JoinFrame{kApp, 1, {}}, 5, 0x01)}},
        {"a join with a wrong version", {Spoilt(JoinFrame{kApp, 1, {}}, 9, 0x01)}},
        {"a join a byte short of its fields", {ShortByOne(JoinFrame{kApp, 1, {}})}},
        {"a meet of another session", {EncodeFrame(MeetFrame{Guid{}, 99, 1, {}})}},
        {"a second join while being admitted", {join, join}},
    };
    for (const BadInput& c : cases)
        ExpectClosedAlone(c);
}

// After the handshake the raw client is a player; a frame that does not fit then destroys it.
TEST_F(NetHostileTest, AnAdmittedPlayerSendingAFrameThatDoesNotFitIsDestroyed) {
    const std::vector<BadInput> cases = {
        {"an unknown kind", {{1, 0, 0, 0, 11}}},
        {"a length over the largest frame", {LengthPrefix(kMaxFrameBody + 1)}},
        {"a second join", {EncodeFrame(JoinFrame{kApp, 1, {}})}},
        {"a welcome",
         {EncodeFrame(
             WelcomeFrame{7, 1, 8, {}, 2301, 4, {{1, AddressFamily::None, {}, 2301, {}}}})}},
        {"an add from a player who is not the host", {EncodeFrame(AddFrame{50})}},
        {"a ready once more", {EncodeFrame(ReadyFrame{})}},
    };
    for (const BadInput& c : cases) {
        std::size_t created = host_.log.All<CreatePlayer>().size();
        RawClient raw(host_.Port());
        PlayerId id = raw.JoinSession();
        ASSERT_NE(id, 0u) << c.name << ": not welcomed";
        ASSERT_TRUE(host_.log.WaitForCount<CreatePlayer>(created + 1)) << c.name;
        EXPECT_EQ(host_.log.All<CreatePlayer>().back().id, id) << c.name;
        for (const Bytes& bytes : c.writes)
            raw.Write(bytes);
        EXPECT_TRUE(raw.ClosedByPeer()) << c.name;
        EXPECT_TRUE(host_.WaitForPlayers(2)) << c.name;
        EXPECT_EQ(host_.log.All<DestroyPlayer>().back().id, id) << c.name;
        ExpectSessionGoesOn(c.name);
    }
}

// A short handshake deadline: these connections say nothing wrong, they just never finish.
class NetHandshakeDeadlineTest : public NetHostileTest {
protected:
    NetHandshakeDeadlineTest()
        : NetHostileTest({std::chrono::milliseconds(50), std::chrono::minutes(1),
                          std::chrono::milliseconds(300)}) {}
};

TEST_F(NetHandshakeDeadlineTest, AConnectionThatNeverFinishesItsHandshakeIsDropped) {
    Handle search = 0;
    ASSERT_EQ(guest_.peer.EnumHosts(kApp, "127.0.0.1", host_.Port(), 2000ms, &search), S_OK);
    ASSERT_TRUE(guest_.log.WaitForCount<EnumHostsResponse>(1));
    Guid instance = guest_.log.All<EnumHostsResponse>().front().description.instance;
    Bytes half = LengthPrefix(10);
    half.insert(half.end(), {static_cast<std::uint8_t>(FrameKind::Data), 1, 2});
    const std::vector<BadInput> cases = {
        {"nothing at all", {}},
        {"half a frame, then silence", {half}},
        {"a meet from a player the host never announced",
         {EncodeFrame(MeetFrame{instance, 99, 1, {}})}},
    };
    for (const BadInput& c : cases)
        ExpectClosedAlone(c);
}

// Each join fails, and the joiner is left out of any session, able to try again.
TEST(NetConnectTest, AJoinThatCannotSucceedEndsWithItsReason) {
    TestPeer host;
    host.Host();
    PeerSettings shortDeadline = TestSettings();
    shortDeadline.handshakeTimeout = std::chrono::milliseconds(300);
    SilentListener silent;
    std::uint16_t closedPort = 0;
    {
        SilentListener gone;
        closedPort = gone.Port();
    }
    struct Case {
        std::string name;
        std::uint16_t port;
        Guid application;
        bool cancel;
        HRESULT expected;
    };
    const std::vector<Case> cases = {
        {"nobody listens", closedPort, kApp, false, DPNERR_NORESPONSE},
        {"the listener never answers", silent.Port(), kApp, false, DPNERR_TIMEDOUT},
        {"another application", host.Port(), kOtherApp, false, DPNERR_INVALIDAPPLICATION},
        {"cancelled while waiting", silent.Port(), kApp, true, DPNERR_USERCANCEL},
    };
    for (const Case& c : cases) {
        PeerSettings settings = shortDeadline;
        if (c.cancel)
            settings.handshakeTimeout = std::chrono::minutes(1);
        TestPeer joiner(settings);
        Handle handle = 0;
        ASSERT_EQ(joiner.peer.Connect(Description(c.application), "127.0.0.1", c.port, &handle),
                  S_OK)
            << c.name;
        if (c.cancel) {
            EXPECT_EQ(joiner.peer.CancelAsyncOperation(handle), S_OK) << c.name;
        }
        ASSERT_TRUE(joiner.log.WaitForCount<ConnectComplete>(1)) << c.name;
        ConnectComplete end = joiner.log.All<ConnectComplete>().front();
        EXPECT_EQ(end.handle, handle) << c.name;
        EXPECT_EQ(end.result, c.expected) << c.name;
        EXPECT_TRUE(joiner.log.All<CreatePlayer>().empty()) << c.name;
        EXPECT_EQ(joiner.JoinAt(host.Port()), S_OK) << c.name << ": trying again";
    }
}

} // namespace
