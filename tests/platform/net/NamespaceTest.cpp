// SPDX-License-Identifier: GPL-3.0-or-later
#include "Harness.h"
#include "NamespaceChild.h"
#include "NamespaceLab.h"
#include "platform/net/LocalAddresses.h"

#include <arpa/inet.h>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

// Searches by broadcast, each part of a test in a process of its own inside a network namespace
// the test made: a broadcast from the test's own namespace would leave the machine.
namespace {

using namespace nettest;

// The game's first port; every namespace here is new, so nobody else holds it.
constexpr std::uint16_t kPort = 2301;
constexpr const char* kLimitedBroadcast = "255.255.255.255";

std::string Joined(const std::set<std::string>& hosts) {
    std::string all;
    for (const std::string& h : hosts)
        all += (all.empty() ? "" : ", ") + h;
    return "{" + all + "}";
}

std::string HostUntilStopped(NamespaceChild& child) {
    TestPeer host;
    if (host.peer.Host(Description(), kPort) != S_OK)
        return "hosting on port 2301 failed";
    if (!host.log.WaitForCount<CreatePlayer>(1))
        return "the host's local player never came";
    child.SignalReady();
    if (!child.WaitForStop(30s))
        return "the host was never told to stop";
    return {};
}

// The broadcast address of the first interface that is not the loopback one.
std::string SubnetBroadcast() {
    for (const LocalAddress& a : ReadLocalAddresses())
        if ((ntohl(a.address) >> 24) != 127)
            return DottedAddress(a.broadcast);
    return {};
}

// Searches target, expects one answer from each of hosts and joins the first one.
std::string FindAndJoin(const std::string& target, const std::set<std::string>& hosts) {
    TestPeer searcher;
    Handle search = 0;
    if (searcher.peer.EnumHosts(kApp, target, kPort, 1s, &search) != S_OK)
        return "the search to " + target + " did not start";
    if (!searcher.log.WaitForCount<AsyncOpComplete>(1))
        return "the search did not end";
    std::vector<EnumHostsResponse> answers = searcher.log.All<EnumHostsResponse>();
    std::set<std::string> found;
    for (const EnumHostsResponse& a : answers)
        if (a.sender.port == kPort && a.description.application == kApp &&
            a.description.currentPlayers == 1)
            found.insert(a.sender.host);
    if (answers.size() != hosts.size() || found != hosts)
        return std::to_string(answers.size()) + " answers to " + target + " from " + Joined(found) +
               ", expected one from each of " + Joined(hosts);
    Handle connect = 0;
    const Endpoint& first = answers.front().sender;
    if (searcher.peer.Connect(Description(), first.host, first.port, &connect) != S_OK ||
        !searcher.log.WaitForCount<ConnectComplete>(1))
        return "the join of " + first.host + " did not end";
    if (searcher.log.All<ConnectComplete>().front().result != S_OK)
        return "the join of " + first.host + " failed";
    if (!searcher.WaitForPlayers(2))
        return "the joiner did not see the host's player";
    return {};
}

// Hosts in each of hostSpaces, then searches from searcherSpace; every child's report must be
// empty.
void SearchAcross(const std::vector<std::string>& hostSpaces, const std::string& searcherSpace,
                  const std::string& target, const std::set<std::string>& expected) {
    std::vector<std::unique_ptr<NamespaceChild>> hosts;
    for (const std::string& ns : hostSpaces)
        hosts.push_back(std::make_unique<NamespaceChild>(ns, HostUntilStopped));
    bool ready = std::ranges::all_of(hosts, [](auto& h) { return h->WaitReady(10s); });
    if (ready) {
        std::string where = target;
        NamespaceChild searcher(searcherSpace, [&](NamespaceChild&) {
            if (where.empty())
                where = SubnetBroadcast();
            return where.empty() ? "no interface but loopback" : FindAndJoin(where, expected);
        });
        EXPECT_EQ(searcher.Finish(15s), "");
    }
    for (std::size_t i = 0; i < hosts.size(); ++i) {
        hosts[i]->Stop();
        EXPECT_EQ(hosts[i]->Finish(10s), "") << "the host in " << hostSpaces[i];
    }
    EXPECT_TRUE(ready) << "every host should have started";
}

// With only the loopback interface a broadcast goes out only from a socket bound to 127.0.0.1;
// a second process there finds the first one's game and joins it.
TEST(NetNamespaceTest, OnLoopbackOnlyABroadcastSearchFindsAndJoinsTheHost) {
    if (std::string why = NamespaceLab::Unavailable(); !why.empty())
        GTEST_SKIP() << why;
    NamespaceLab lab;
    std::string ns = lab.AddHost("loopback");
    ASSERT_FALSE(ns.empty()) << "making the namespace failed";
    SearchAcross({ns}, ns, kLimitedBroadcast, {"127.0.0.1"});
}

// A test killed outright leaves its namespaces behind; the next lab deletes those named after a
// process that is gone, and no other.
TEST(NetNamespaceTest, ALabDeletesTheNamespacesLeftByTestsThatAreGoneAndNoOthers) {
    if (std::string why = NamespaceLab::Unavailable(); !why.empty())
        GTEST_SKIP() << why;
    pid_t gone = fork();
    if (gone == 0)
        _exit(0);
    ASSERT_EQ(waitpid(gone, nullptr, 0), gone);
    struct Case {
        std::string name;
        bool deleted;
    };
    const std::vector<Case> cases = {
        {"velkor-" + std::to_string(gone) + "-host0", true},
        {"velkor-" + std::to_string(getpid()) + "-alive", false},
        {"velkor-" + std::to_string(gone), false},
    };
    for (const Case& c : cases)
        ASSERT_EQ(std::system(("ip netns add " + c.name).c_str()), 0) << c.name;
    { NamespaceLab lab; }
    for (const Case& c : cases) {
        EXPECT_EQ(std::filesystem::exists("/run/netns/" + c.name), !c.deleted) << c.name;
        if (std::filesystem::exists("/run/netns/" + c.name)) {
            EXPECT_EQ(std::system(("ip netns delete " + c.name).c_str()), 0) << c.name;
        }
    }
}

struct BridgeCase {
    const char* name;
    int hosts;
    // Empty: the subnet's broadcast address, read from the searcher's interfaces.
    std::string target;
};

void PrintTo(const BridgeCase& c, std::ostream* out) {
    *out << c.name;
}

class NetBridgeTest : public ::testing::TestWithParam<BridgeCase> {};

// Hosts at 10.77.0.1, 10.77.0.2, ... and the searcher at the next address, all on one bridge.
TEST_P(NetBridgeTest, EveryHostOnTheBridgeAnswersABroadcastAndTheFirstIsJoined) {
    if (std::string why = NamespaceLab::Unavailable(); !why.empty())
        GTEST_SKIP() << why;
    const BridgeCase& c = GetParam();
    NamespaceLab lab;
    ASSERT_TRUE(lab.AddBridgedHosts(c.hosts + 1)) << "making the bridged namespaces failed";
    std::vector<std::string> hostSpaces(lab.Hosts().begin(), lab.Hosts().end() - 1);
    std::set<std::string> expected;
    for (int i = 1; i <= c.hosts; ++i)
        expected.insert("10.77.0." + std::to_string(i));
    SearchAcross(hostSpaces, lab.Hosts().back(), c.target, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Broadcasts, NetBridgeTest,
    ::testing::Values(BridgeCase{"OneHostByLimitedBroadcast", 1, kLimitedBroadcast},
                      BridgeCase{"TwoHostsByLimitedBroadcast", 2, kLimitedBroadcast},
                      BridgeCase{"TwoHostsBySubnetBroadcast", 2, ""}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
