// SPDX-License-Identifier: GPL-3.0-or-later
#include "Harness.h"
#include "NamespaceChild.h"
#include "NamespaceLab.h"

#include <gtest/gtest.h>

// The session over IPv6 beside IPv4, inside a network namespace of the test's own, whose
// loopback has ::1 once it is up wherever the machine has IPv6 at all.
namespace {

using namespace nettest;

std::string Where(const Endpoint& e) {
    return e.host + " port " + std::to_string(e.port);
}

// What viewer has for the player of peer: empty when it is address, else what it is.
std::string SeenAt(const TestPeer& viewer, const TestPeer& peer, const std::string& address) {
    Endpoint seen;
    if (viewer.peer.GetPeerAddress(peer.LocalId(), &seen) != S_OK)
        return "player " + std::to_string(peer.LocalId()) + " unknown";
    const Endpoint expected{address, peer.Port()};
    return seen == expected ? std::string()
                            : "at " + Where(seen) + " instead of " + Where(expected);
}

struct MeshCase {
    const char* name;
    // Where the second and the third peer join the host.
    const char* second;
    const char* third;
};

void PrintTo(const MeshCase& c, std::ostream* out) {
    *out << c.name;
}

class NetIpv6MeshTest : public ::testing::TestWithParam<MeshCase> {};

// The host lists the second peer at the address it has the second's link from, of either
// family, and the third links with the second there: the second then sees the third from that
// family too. Each hears the other on that link.
TEST_P(NetIpv6MeshTest, TheThirdPeerLinksWithTheSecondAtTheAddressTheHostListed) {
    if (std::string why = NamespaceLab::Unavailable(); !why.empty())
        GTEST_SKIP() << why;
    const MeshCase& c = GetParam();
    NamespaceLab lab;
    const std::string ns = lab.AddHost("ipv6");
    ASSERT_FALSE(ns.empty());
    NamespaceChild child(ns, [&c](NamespaceChild&) -> std::string {
        TestPeer host, second, third;
        if (host.peer.Host(Description(), 0) != S_OK || !host.log.WaitForCount<CreatePlayer>(1))
            return "hosting failed";
        if (HRESULT hr = second.JoinAt(host.Port(), c.second); hr != S_OK)
            return "the second's join failed: " + std::to_string(hr);
        if (HRESULT hr = third.JoinAt(host.Port(), c.third); hr != S_OK)
            return "the third's join failed: " + std::to_string(hr);
        for (TestPeer* p : {&host, &second, &third})
            if (!p->WaitForPlayers(3))
                return "a peer does not see all three";
        const std::vector<std::pair<const char*, std::string>> seen = {
            {"the host sees the second ", SeenAt(host, second, c.second)},
            {"the host sees the third ", SeenAt(host, third, c.third)},
            {"the third sees the second ", SeenAt(third, second, c.second)},
            {"the second sees the third ", SeenAt(second, third, c.second)},
        };
        for (const auto& [who, wrong] : seen)
            if (!wrong.empty())
                return who + wrong;
        const Bytes mark = {7};
        if (second.peer.SendToPlayer(third.LocalId(), mark) != S_OK ||
            third.peer.SendToPlayer(second.LocalId(), mark) != S_OK ||
            !second.WaitForReceived(third.LocalId(), 1) ||
            !third.WaitForReceived(second.LocalId(), 1))
            return "the second and the third do not hear each other";
        return std::string();
    });
    EXPECT_EQ(child.Finish(30s), "");
}

INSTANTIATE_TEST_SUITE_P(Families, NetIpv6MeshTest,
                         ::testing::Values(MeshCase{"AllOverIpv6", "::1", "::1"},
                                           MeshCase{"SecondOverIpv4", "127.0.0.1", "::1"},
                                           MeshCase{"ThirdOverIpv4", "::1", "127.0.0.1"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A host of every interface answers a search sent to its IPv6 address, from that address,
// where it is then joined.
TEST(NetIpv6SearchTest, AHostIsFoundAndJoinedAtItsIpv6Address) {
    if (std::string why = NamespaceLab::Unavailable(); !why.empty())
        GTEST_SKIP() << why;
    NamespaceLab lab;
    const std::string ns = lab.AddHost("ipv6");
    ASSERT_FALSE(ns.empty());
    NamespaceChild child(ns, [](NamespaceChild&) -> std::string {
        TestPeer host, searcher;
        if (host.peer.Host(Description(), 0) != S_OK || !host.log.WaitForCount<CreatePlayer>(1))
            return "hosting failed";
        Handle search = 0;
        if (searcher.peer.EnumHosts(kApp, "::1", host.Port(), 1s, &search) != S_OK ||
            !searcher.log.WaitForCount<AsyncOpComplete>(1))
            return "the search did not run";
        const std::vector<EnumHostsResponse> answers = searcher.log.All<EnumHostsResponse>();
        const Endpoint expected{"::1", host.Port()};
        if (answers.size() != 1 || answers.front().sender != expected)
            return std::to_string(answers.size()) + " answers, the first from " +
                   (answers.empty() ? "nobody" : Where(answers.front().sender));
        if (HRESULT hr = searcher.JoinAt(expected.port, expected.host); hr != S_OK)
            return "the join failed: " + std::to_string(hr);
        return host.WaitForPlayers(2) ? std::string() : "the host does not see the joiner";
    });
    EXPECT_EQ(child.Finish(30s), "");
}

} // namespace
