// SPDX-License-Identifier: GPL-3.0-or-later
#include "Harness.h"
#include "platform/net/LocalAddresses.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>

namespace {

using namespace nettest;

// Searches are unicast to 127.0.0.1 only: a broadcast would leave the machine.
TEST(NetEnumerationTest, TheHostAnswersItsApplicationAndTheSearchEndsAtItsTimeOut) {
    TestPeer host, guest, searcher;
    host.Host();
    ASSERT_EQ(guest.Join(host), S_OK);
    ASSERT_TRUE(host.WaitForPlayers(2)) << "the host counts the guest once it says it is ready";
    Handle handle = 0;
    ASSERT_EQ(searcher.peer.EnumHosts(kApp, "127.0.0.1", host.Port(), 300ms, &handle), S_OK);
    ASSERT_TRUE(searcher.log.WaitForCount<AsyncOpComplete>(1));

    std::vector<EnumHostsResponse> answers = searcher.log.All<EnumHostsResponse>();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].handle, handle);
    EXPECT_EQ(answers[0].sender, (Endpoint{"127.0.0.1", host.Port()}));
    const ApplicationDescription& d = answers[0].description;
    EXPECT_EQ(d.application, kApp);
    EXPECT_NE(d.instance, Guid{});
    EXPECT_EQ(d.maxPlayers, 4u);
    EXPECT_EQ(d.currentPlayers, 2u);
    EXPECT_EQ(d.flags, Description().flags);
    std::vector<Event> events = searcher.log.Snapshot();
    EXPECT_EQ(std::get<AsyncOpComplete>(events.back()).handle, handle);
    EXPECT_EQ(std::get<AsyncOpComplete>(events.back()).result, S_OK);
}

// The search completes at its time-out, by which the answer would have come.
TEST(NetEnumerationTest, AnotherApplicationGetsNoAnswer) {
    TestPeer host, searcher;
    host.Host();
    Handle handle = 0;
    ASSERT_EQ(searcher.peer.EnumHosts(kOtherApp, "127.0.0.1", host.Port(), 300ms, &handle), S_OK);
    ASSERT_TRUE(searcher.log.WaitForCount<AsyncOpComplete>(1));
    EXPECT_TRUE(searcher.log.All<EnumHostsResponse>().empty());
    EXPECT_EQ(searcher.log.All<AsyncOpComplete>().front().result, S_OK);
}

TEST(NetEnumerationTest, ACancelledSearchEndsAsCancelledOnce) {
    TestPeer searcher;
    SilentListener nobody; // a port where nobody answers datagrams
    Handle handle = 0;
    ASSERT_EQ(searcher.peer.EnumHosts(kApp, "127.0.0.1", nobody.Port(), 60s, &handle), S_OK);
    ASSERT_EQ(searcher.peer.CancelAsyncOperation(handle), S_OK);
    ASSERT_TRUE(searcher.log.WaitForCount<AsyncOpComplete>(1));
    EXPECT_EQ(searcher.log.All<AsyncOpComplete>().front().result, DPNERR_USERCANCEL);
    EXPECT_EQ(searcher.peer.CancelAsyncOperation(handle), DPNERR_INVALIDHANDLE);
}

TEST(NetLocalAddressesTest, TheLoopbackInterfaceIsListedWithItsBroadcastAddress) {
    std::vector<LocalAddress> all = ReadLocalAddresses();
    auto loopback = std::ranges::find(all, htonl(0x7F000001), &LocalAddress::address);
    ASSERT_NE(loopback, all.end());
    EXPECT_EQ(loopback->broadcast, htonl(0x7FFFFFFF));
    EXPECT_EQ(DottedAddress(loopback->broadcast), "127.255.255.255");
    EXPECT_TRUE(std::ranges::none_of(all, [](const LocalAddress& a) { return a.address == 0; }));
}

} // namespace
