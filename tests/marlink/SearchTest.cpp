// SPDX-License-Identifier: GPL-3.0-or-later
#include "NamespaceChild.h"
#include "NamespaceLab.h"
#include "SessionNode.h"
#include "tests/Pace.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <netinet/in.h>
#include <sched.h>
#include <set>
#include <sys/mount.h>
#include <sys/socket.h>
#include <unistd.h>

// The automatic connection as a user meets it, each peer a process of its own inside network
// namespaces the test makes: the search broadcasts, and on the game's own ports, which nobody
// else uses in a new namespace.
namespace {

using namespace marlinktest;
using nettest::NamespaceChild;
using nettest::NamespaceLab;

// The states of one peer that a test looks at, as text, so that a child can report them.
std::string Describe(const SessionNode& node) {
    std::string shown;
    for (const std::string& s : node.Shown())
        shown += "[" + s + "]";
    return "role " + std::to_string(node.play->role) + ", port " + std::to_string(node.play->port) +
           ", host " + node.play->HostAddress() + ", search \"" + node.search.GetSearchText() +
           "\"" + (node.search.IsWindowVisible() ? " shown" : " hidden") + ", messages " + shown;
}

// Connects automatically; empty when the peer ends with role, else what it ended with.
std::string ConnectAutomatically(SessionNode& node, platform::MessageLoop& loop, int role) {
    node.Automatic();
    const bool settled = Eventually(loop, [&] {
        return node.play->role == role && node.play->IsSearchIdle() &&
               !node.search.IsWindowVisible();
    });
    return settled ? std::string()
                   : "expected role " + std::to_string(role) + ": " + Describe(node);
}

// A peer that connects automatically, expects to create the game on 2301, and keeps it until
// told to stop.
std::string CreatesTheGame(NamespaceChild& child) {
    platform::MessageLoop loop;
    ShownMessages shown(loop);
    SessionNode node("Аня");
    if (std::string failure = ConnectAutomatically(node, loop, CDirectPlay::kHost);
        !failure.empty())
        return failure;
    if (node.play->port != 2301 || node.search.GetSearchText() != "Создание игры!" ||
        !node.Shown().empty())
        return "expected a game created on 2301: " + Describe(node);
    child.SignalReady();
    child.WaitForStop(30s);
    return {};
}

// Holds the TCP ports first to last, as another program would; empty when it cannot.
std::vector<int> HoldPorts(int first, int last) {
    std::vector<int> held;
    for (int port = first; port && port <= last; ++port) {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<std::uint16_t>(port));
        if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(fd, 1) != 0)
            return {};
        held.push_back(fd);
    }
    return held;
}

// A peer that connects automatically and expects to join a game at one of hosts, having
// shown exactly the messages expected.
NamespaceChild::Body JoinsAGame(std::set<std::string> hosts, std::vector<std::string> expected) {
    return [=](NamespaceChild&) -> std::string {
        platform::MessageLoop loop;
        ShownMessages shown(loop);
        SessionNode node("Боря");
        if (std::string failure = ConnectAutomatically(node, loop, CDirectPlay::kClient);
            !failure.empty())
            return failure;
        if (!hosts.contains(node.play->HostAddress()) || node.play->port != 2301 ||
            node.Shown() != expected)
            return "expected to join on 2301 after the messages given: " + Describe(node);
        return {};
    };
}

class AutomaticConnectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::string why = NamespaceLab::Unavailable(); !why.empty())
            GTEST_SKIP() << why;
    }

    // Starts a creator in each of creators, then runs the joiner in joinerSpace.
    static void CreateThenJoin(const std::vector<std::string>& creators,
                               const std::string& joinerSpace, const NamespaceChild::Body& joiner) {
        std::vector<std::unique_ptr<NamespaceChild>> games;
        for (const std::string& ns : creators)
            games.push_back(std::make_unique<NamespaceChild>(ns, CreatesTheGame));
        const bool ready = std::ranges::all_of(games, [](auto& g) { return g->WaitReady(30s); });
        if (ready) {
            NamespaceChild joining(joinerSpace, joiner);
            EXPECT_EQ(joining.Finish(30s), "");
        }
        for (auto& g : games) {
            g->Stop();
            EXPECT_EQ(g->Finish(15s), "");
        }
    }

    TestPace pace;
    NamespaceLab lab;
};

// On a machine with only its loopback the search goes to 127.0.0.1; the first peer finds no
// game on 2301..2309, creates one on 2301, and a second process there finds and joins it.
TEST_F(AutomaticConnectionTest, OnLoopbackOnlyTheFirstCreatesOn2301AndTheSecondJoinsIt) {
    const std::string ns = lab.AddHost("loopback");
    ASSERT_FALSE(ns.empty());
    CreateThenJoin({ns}, ns, JoinsAGame({"127.0.0.1"}, {}));
}

struct CreationCase {
    const char* name;
    // The TCP ports another program holds; 0 for none.
    int firstTaken;
    int lastTaken;
    bool cancelled;
    int role;
    int port;
    std::vector<std::string> messages;
    // A stop came before the search (a game's animations were cut short).
    bool stoppedBefore = false;
};

void PrintTo(const CreationCase& c, std::ostream* out) {
    *out << c.name;
}

class AutomaticCreationTest : public AutomaticConnectionTest,
                              public ::testing::WithParamInterface<CreationCase> {};

// Nobody answers on a loopback-only machine, so the creation starts from 2301: a port that
// another program holds is passed over without a word, and when none of 2301..2309 can be had
// the user is told. A search cancelled (the program closing) creates nothing; a stop that came
// before the search does not hold it. The bar runs while the search does.
TEST_P(AutomaticCreationTest, TheCreationTakesTheFirstFreePortOrSaysThatNoneIs) {
    const CreationCase& c = GetParam();
    const std::string ns = lab.AddHost("create");
    ASSERT_FALSE(ns.empty());
    NamespaceChild child(ns, [&c](NamespaceChild&) -> std::string {
        const std::vector<int> held = HoldPorts(c.firstTaken, c.lastTaken);
        if (c.firstTaken && held.empty())
            return "cannot hold the ports";
        platform::MessageLoop loop;
        ShownMessages shown(loop);
        SessionNode node("Аня");
        if (c.stoppedBefore) {
            node.play->cancelSearch = true;
            node.search.stopProgress = true;
        }
        node.Automatic();
        if (c.cancelled)
            node.play->cancelSearch = true;
        int furthest = 0;
        const bool settled = Eventually(loop, [&] {
            furthest = std::max(furthest, node.search.GetProgressPos());
            return node.play->IsSearchIdle() &&
                   (c.cancelled || node.play->role != CDirectPlay::kNoSession ||
                    !node.Shown().empty());
        });
        const bool expected = settled && node.play->role == c.role && node.play->port == c.port &&
                              node.Shown() == c.messages &&
                              (c.cancelled || (!node.search.IsWindowVisible() && furthest > 0));
        for (int fd : held)
            close(fd);
        return expected ? std::string()
                        : Describe(node) + ", bar at most " + std::to_string(furthest);
    });
    EXPECT_EQ(child.Finish(60s), "");
}

INSTANTIATE_TEST_SUITE_P(
    Ports, AutomaticCreationTest,
    ::testing::Values(
        CreationCase{"FirstPortTaken", 2301, 2301, false, CDirectPlay::kHost, 2302, {}},
        CreationCase{"EveryPortTaken",
                     2301,
                     2309,
                     false,
                     CDirectPlay::kNoSession,
                     2301,
                     {"Не невозможно создать игру!"}},
        CreationCase{"Cancelled", 0, 0, true, CDirectPlay::kNoSession, 2301, {}},
        CreationCase{"AfterAStop", 0, 0, false, CDirectPlay::kHost, 2301, {}, true}),
    [](const auto& info) { return std::string(info.param.name); });

const std::vector<std::string> kWrongAddress = {
    "Невозможно подключиться к игре!\nИзмените адрес и(или) порт хоста."};

struct AddressCase {
    const char* name;
    const char* address;
    int role;
    std::vector<std::string> messages;
    // Where the game was found and joined; none when there is no game to join.
    const char* joinedAt = nullptr;
};

void PrintTo(const AddressCase& c, std::ostream* out) {
    *out << c.name;
}

class ManualAddressTest : public AutomaticConnectionTest,
                          public ::testing::WithParamInterface<AddressCase> {};

// A name that only IPv6 knows, at a unique local address of the test's loopback: not at ::1,
// which the system's hosts lookup gives IPv4 as 127.0.0.1.
constexpr const char* kIpv6Name = "marlink6.test";
constexpr const char* kUniqueLocal = "fd77::1";

// Gives this process a hosts file of its own: the system's, and kIpv6Name at kUniqueLocal. The
// copy is bound over /etc/hosts in a mount namespace of the process's own, and goes with it.
bool NameOnlyForIpv6() {
    if (unshare(CLONE_NEWNS) != 0 ||
        mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return false;
    std::ifstream hosts("/etc/hosts");
    std::string text((std::istreambuf_iterator<char>(hosts)), std::istreambuf_iterator<char>());
    text += std::string("\n") + kUniqueLocal + " " + kIpv6Name + "\n";
    char path[] = "/tmp/marlink-hosts-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0)
        return false;
    const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    close(fd);
    const bool bound = written && mount(path, "/etc/hosts", nullptr, MS_BIND, nullptr) == 0;
    unlink(path);
    return bound;
}

// A game hosted by hand on a loopback-only machine is joined by hand at a host name as at an
// IPv4 or IPv6 address, a link-local one with its interface too; a name that nothing answers
// to, an address where no game runs and an interface that is not there are said to be wrong
// alike. Inside a namespace of its own, where no name query leaves the machine; its loopback
// has fe80::1 and kUniqueLocal as well.
TEST_P(ManualAddressTest, TheHostMayBeNamedOrGivenByItsAddress) {
    const AddressCase& c = GetParam();
    const std::string ns = lab.AddHost("named");
    ASSERT_FALSE(ns.empty());
    NamespaceChild child(ns, [&c](NamespaceChild&) -> std::string {
        if (!NameOnlyForIpv6())
            return "cannot give this process a hosts file of its own";
        if (std::system("ip addr add fe80::1/64 dev lo nodad") != 0 ||
            std::system((std::string("ip addr add ") + kUniqueLocal + "/128 dev lo nodad").c_str()))
            return "cannot add the IPv6 addresses to the loopback";
        platform::MessageLoop loop;
        ShownMessages shown(loop);
        SessionNode host("Аня");
        host.Manual(true, CDirectPlay::kFirstPort);
        if (!Eventually(loop, [&] { return host.play->role == CDirectPlay::kHost; }))
            return "not hosting: " + Describe(host);
        SessionNode guest("Боря");
        guest.Manual(false, CDirectPlay::kFirstPort, c.address);
        const bool settled = Eventually(loop, [&] {
            return guest.play->IsSearchIdle() &&
                   (guest.play->role != CDirectPlay::kNoSession || !guest.Shown().empty());
        });
        const bool expected = settled && guest.play->role == c.role &&
                              guest.Shown() == c.messages && !guest.search.IsWindowVisible() &&
                              (!c.joinedAt || guest.play->HostAddress() == c.joinedAt);
        return expected ? std::string() : Describe(guest);
    });
    EXPECT_EQ(child.Finish(60s), "");
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, ManualAddressTest,
    ::testing::Values(
        AddressCase{"Dotted", "127.0.0.1", CDirectPlay::kClient, {}, "127.0.0.1"},
        AddressCase{"Localhost", "localhost", CDirectPlay::kClient, {}, "127.0.0.1"},
        AddressCase{"Ipv6", "::1", CDirectPlay::kClient, {}, "::1"},
        AddressCase{"Ipv6OnlyName", kIpv6Name, CDirectPlay::kClient, {}, kUniqueLocal},
        AddressCase{"LinkLocal", "fe80::1%lo", CDirectPlay::kClient, {}, "fe80::1%lo"},
        AddressCase{"UnknownName", "nosuchhost.invalid", CDirectPlay::kNoSession, kWrongAddress},
        AddressCase{"Ipv6WithoutAGame", "::2", CDirectPlay::kNoSession, kWrongAddress},
        AddressCase{"UnknownInterface", "fe80::1%nosuchif", CDirectPlay::kNoSession,
                    kWrongAddress}),
    [](const auto& info) { return std::string(info.param.name); });

struct BridgeCase {
    const char* name;
    int games;
    std::vector<std::string> messages;
};

void PrintTo(const BridgeCase& c, std::ostream* out) {
    *out << c.name;
}

class AutomaticBridgeTest : public AutomaticConnectionTest,
                            public ::testing::WithParamInterface<BridgeCase> {};

// Games on hosts 10.77.0.1, 10.77.0.2, ...; the joiner on the next host finds them by
// broadcast and joins the first answer.
TEST_P(AutomaticBridgeTest, TheSearchFindsTheGamesOnTheLanByBroadcastAndJoinsTheFirst) {
    const BridgeCase& c = GetParam();
    ASSERT_TRUE(lab.AddBridgedHosts(c.games + 1));
    const std::vector<std::string> creators(lab.Hosts().begin(), lab.Hosts().end() - 1);
    std::set<std::string> hosts;
    for (int i = 1; i <= c.games; ++i)
        hosts.insert("10.77.0." + std::to_string(i));
    CreateThenJoin(creators, lab.Hosts().back(), JoinsAGame(hosts, c.messages));
}

INSTANTIATE_TEST_SUITE_P(Games, AutomaticBridgeTest,
                         ::testing::Values(BridgeCase{"OneGame", 1, {}},
                                           BridgeCase{
                                               "TwoGames", 2, {"Найдено более одной игры!"}}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
