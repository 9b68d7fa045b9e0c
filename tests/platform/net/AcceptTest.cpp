// SPDX-License-Identifier: GPL-3.0-or-later
#include "FailingAccept.h"
#include "Harness.h"

#include <gtest/gtest.h>

namespace {

using namespace nettest;

PeerSettings PauseOf(std::chrono::milliseconds pause) {
    PeerSettings settings = TestSettings();
    settings.acceptRetryPause = pause;
    return settings;
}

// The joiner stays in the backlog, so an accept tried again at once would fail again at once,
// and again: the host waits its pause first. A call on the session's thread is queued behind
// the failed accept's handler, so once it returns an accept tried at once would have been.
TEST(NetAcceptTest, AFailedAcceptIsNotTriedAgainBeforeThePause) {
    TestPeer host(PauseOf(std::chrono::minutes(1)));
    host.Host();
    int before = AcceptCalls();
    FailNextAccepts(1);
    RawClient raw(host.Port());
    ASSERT_TRUE(WaitForAcceptCalls(before + 1, 10s));
    ASSERT_EQ(host.peer.SetPeerInfo(Record("host").View()), S_OK);
    EXPECT_EQ(AcceptCalls(), before + 1);
}

// After the pause the joiner waiting in the backlog is taken, and its join goes through.
TEST(NetAcceptTest, AfterFailedAcceptsTheWaitingJoinerIsTaken) {
    TestPeer host(PauseOf(std::chrono::milliseconds(10)));
    TestPeer guest;
    host.Host();
    int before = AcceptCalls();
    FailNextAccepts(3);
    EXPECT_EQ(guest.Join(host), S_OK);
    EXPECT_GE(AcceptCalls(), before + 4);
    EXPECT_TRUE(host.WaitForPlayers(2));
}

} // namespace
