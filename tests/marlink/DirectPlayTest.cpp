// SPDX-License-Identifier: GPL-3.0-or-later
#include "SessionNode.h"
#include "platform/net/LocalAddresses.h"
#include "tests/Pace.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cstring>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

// The session object over real sockets on 127.0.0.1, several peers in one process, each on a
// port of its own chosen by hand as a user would in the connection dialog.
namespace {

using namespace marlinktest;
using Msg = RecordingView::Message;
using PlayerId = CDirectPlay::PlayerId;
using platform::net::DPNERR_INVALIDPLAYER;
using platform::net::DPNERR_SESSIONFULL;
using platform::net::S_OK;

constexpr auto kCreated = CDirectPlay::WM_NET_PLAYER_CREATED;
constexpr auto kDestroyed = CDirectPlay::WM_NET_PLAYER_DESTROYED;
constexpr auto kChanged = CDirectPlay::WM_NET_PLAYER_CHANGED;
constexpr auto kConnected = CDirectPlay::WM_NET_CONNECTED;

class DirectPlayTest : public ::testing::Test {
protected:
    bool Wait(const std::function<bool()>& pred) { return Eventually(loop, pred); }

    bool Hosts(SessionNode& node, int port) {
        node.Manual(true, port);
        return Wait([&] { return node.play->role == CDirectPlay::kHost; });
    }
    // node joins the game on port and sees players in the session.
    bool Joins(SessionNode& node, int port, std::size_t players) {
        node.Manual(false, port);
        return Wait([&] {
            return !node.view.Of(kConnected).empty() && node.view.Of(kCreated).size() == players;
        });
    }
    static PlayerId IdOf(const SessionNode& node) { return node.play->localPlayerId; }

    TestPace pace;
    platform::MessageLoop loop;
    ShownMessages shown{loop};
};

TEST_F(DirectPlayTest, AGameCreatedAndJoinedByHandGivesRolesRecordsAndPlayerEvents) {
    SessionNode host("Аня"), guest("Боря");
    const int port = FreePort();
    ASSERT_TRUE(Hosts(host, port));
    ASSERT_TRUE(Wait([&] { return host.view.Of(kCreated).size() == 1; }));
    const Msg own = host.view.Of(kCreated).front();
    EXPECT_EQ(own.record.playerId, IdOf(host));
    EXPECT_STREQ(own.record.name, host.table.Player(1).data.name);

    ASSERT_TRUE(Joins(guest, port, 2));
    EXPECT_EQ(guest.view.Of(kConnected).front().wParam, static_cast<platform::WPARAM>(S_OK));
    EXPECT_EQ(guest.play->role, CDirectPlay::kClient);
    EXPECT_EQ(guest.play->HostAddress(), "127.0.0.1");
    EXPECT_EQ(guest.play->port, port);
    EXPECT_TRUE(Wait([&] { return !guest.search.IsWindowVisible(); }))
        << "a successful join hides the search";
    EXPECT_EQ(guest.search.GetSearchText(), "Поиск игры!");
    // Only the host fills the records of the players created; a client learns them later.
    for (const Msg& m : guest.view.Of(kCreated)) {
        EXPECT_EQ(m.record.playerId, 0u);
        EXPECT_EQ(m.record.name[0], '\0');
    }
    ASSERT_TRUE(Wait([&] { return host.view.Of(kCreated).size() == 2; }));
    const Msg joined = host.view.Of(kCreated).back();
    EXPECT_EQ(joined.record.playerId, IdOf(guest));
    EXPECT_STREQ(joined.record.name, guest.table.Player(1).data.name);
    EXPECT_EQ(host.view.Of(CDirectPlay::WM_NET_JOIN_ASKED).size(), 1u);
    EXPECT_EQ(host.play->sessionPlayers, 2);
    EXPECT_EQ(guest.play->sessionPlayers, 2);
    // A game of its own in the same process counts its own players only.
    SessionNode other("Вера");
    ASSERT_TRUE(Hosts(other, FreePort()));
    ASSERT_TRUE(Wait([&] { return other.view.Of(kCreated).size() == 1; }));
    EXPECT_EQ(other.play->sessionPlayers, 1);
    EXPECT_EQ(host.play->sessionPlayers, 2);

    guest.table.Player(1).SetName("Вова");
    ASSERT_EQ(guest.play->SetPlayerData(guest.table.Player(1).data), S_OK);
    ASSERT_TRUE(Wait([&] { return host.view.Of(kChanged).size() == 1; }));
    EXPECT_EQ(host.view.Of(kChanged).front().wParam, IdOf(guest));
    CDataPlayer read;
    ASSERT_EQ(host.play->GetPlayerData(IdOf(guest), read), S_OK);
    EXPECT_STREQ(read.name, guest.table.Player(1).data.name);
    EXPECT_EQ(host.play->GetPlayerData(12345, read), DPNERR_INVALIDPLAYER);
}

struct SendCase {
    const char* what;
    std::vector<std::uint8_t> bytes;
    bool toOthersOnly;
    platform::UINT msg;
    platform::WPARAM type;
};

TEST_F(DirectPlayTest, MessagesReachTheViewsAsCopiesSortedByTheirType) {
    SessionNode host("Аня"), guest("Боря");
    const int port = FreePort();
    ASSERT_TRUE(Hosts(host, port));
    ASSERT_TRUE(Joins(guest, port, 2));
    const std::vector<SendCase> cases{
        {"ready question",
         {1, 0, 0, 0, 7, 0, 0, 0, 9, 0, 0, 0},
         true,
         CDirectPlay::WM_NET_HANDSHAKE,
         1},
        {"ready answer",
         {2, 0, 0, 0, 7, 0, 0, 0, 9, 0, 0, 0},
         true,
         CDirectPlay::WM_NET_HANDSHAKE,
         2},
        {"roll, to all", {12}, false, CDirectPlay::WM_NET_MESSAGE, 12},
        {"type byte above 127",
         {0xF0, 1, 2},
         false,
         CDirectPlay::WM_NET_MESSAGE,
         static_cast<platform::WPARAM>(static_cast<std::intptr_t>(-16))},
    };
    for (const SendCase& c : cases) {
        std::vector<SessionNode*> receivers{&host};
        if (!c.toOthersOnly)
            receivers.push_back(&guest);
        std::vector<std::size_t> before;
        for (SessionNode* node : receivers)
            before.push_back(node->view.Of(c.msg).size());
        ASSERT_EQ(guest.play->SendToAll(c.bytes, c.toOthersOnly), S_OK) << c.what;
        for (std::size_t i = 0; i < receivers.size(); ++i) {
            const RecordingView& view = receivers[i]->view;
            ASSERT_TRUE(Wait([&] { return view.Of(c.msg).size() == before[i] + 1; })) << c.what;
            const Msg m = view.Of(c.msg).back();
            EXPECT_EQ(m.wParam, c.type) << c.what;
            EXPECT_EQ(m.bytes, c.bytes) << c.what;
            EXPECT_EQ(m.sender, IdOf(guest)) << c.what;
        }
    }
    EXPECT_TRUE(guest.view.Of(CDirectPlay::WM_NET_HANDSHAKE).empty())
        << "what goes to the others only does not come back";
    const std::vector<std::uint8_t> ready{2, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0};
    ASSERT_EQ(host.play->SendToPlayer(IdOf(guest), ready), S_OK);
    ASSERT_TRUE(Wait([&] { return guest.view.Of(CDirectPlay::WM_NET_HANDSHAKE).size() == 1; }));
    EXPECT_EQ(guest.view.Of(CDirectPlay::WM_NET_HANDSHAKE).front().bytes, ready);
}

// A port taken by another program: the port message, and the next try on a free port hosts.
TEST_F(DirectPlayTest, HostingByHandOnATakenPortSaysSoAndTheNextTryHosts) {
    const int taken = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(FreePort()));
    ASSERT_EQ(bind(taken, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(taken, 1), 0);
    SessionNode node("Аня");
    node.Manual(true, ntohs(address.sin_port));
    ASSERT_TRUE(Wait([&] { return !node.Shown().empty(); }));
    EXPECT_EQ(node.Shown(), std::vector<std::string>{
                                "Возможно этот порт используется.\nИзмените значение порта."});
    EXPECT_EQ(node.play->role, CDirectPlay::kNoSession);
    close(taken);
    EXPECT_TRUE(Hosts(node, FreePort()));
    EXPECT_EQ(node.Shown().size(), 1u);
}

TEST_F(DirectPlayTest, AJoinByHandThatFailsSaysWhyAndEndsTheSearch) {
    SessionNode lonely("Гена");
    lonely.Manual(false, FreePort());
    ASSERT_TRUE(Wait([&] { return !lonely.Shown().empty(); }));
    EXPECT_EQ(lonely.Shown(), std::vector<std::string>{"Невозможно подключиться к игре!\n"
                                                       "Измените адрес и(или) порт хоста."});
    EXPECT_TRUE(Wait([&] { return !lonely.search.IsWindowVisible(); }));
    EXPECT_EQ(lonely.play->role, CDirectPlay::kNoSession);

    std::vector<std::unique_ptr<SessionNode>> four;
    const int port = FreePort();
    for (const char* name : {"Аня", "Боря", "Вова", "Галя"})
        four.push_back(std::make_unique<SessionNode>(name));
    ASSERT_TRUE(Hosts(*four[0], port));
    for (std::size_t i = 1; i < four.size(); ++i)
        ASSERT_TRUE(Joins(*four[i], port, i + 1)) << "player " << i + 1;
    SessionNode fifth("Дима");
    fifth.Manual(false, port);
    ASSERT_TRUE(Wait([&] { return !fifth.Shown().empty() && !fifth.view.Of(kConnected).empty(); }));
    EXPECT_EQ(fifth.Shown(), std::vector<std::string>{"В игре уже максимальное количество "
                                                      "игроков!\nСоздайте новую игру!"});
    EXPECT_EQ(fifth.view.Of(kConnected).front().wParam,
              static_cast<platform::WPARAM>(DPNERR_SESSIONFULL));
    EXPECT_EQ(fifth.play->role, CDirectPlay::kNoSession);
    EXPECT_FALSE(fifth.search.IsWindowVisible());
}

TEST_F(DirectPlayTest, OutOfASessionTheDialogOffersThisMachinesAddressesAndCancelDoesNothing) {
    SessionNode node("Аня");
    node.OpenAndCancel();
    ASSERT_TRUE(node.dialogRan);
    EXPECT_EQ(node.opened.title, "Установка сети");
    EXPECT_FALSE(node.opened.connected);
    EXPECT_EQ(node.opened.port, 2301);
    std::vector<std::string> expected, loopback;
    for (const platform::net::LocalAddress& a : platform::net::ReadLocalAddresses())
        ((ntohl(a.address) >> 24) == 127 ? loopback : expected)
            .push_back(platform::net::DottedAddress(a.address));
    expected.insert(expected.end(), loopback.begin(), loopback.end());
    EXPECT_EQ(node.opened.addressList, expected) << "this machine's addresses, loopback last";
    EXPECT_TRUE(node.play->IsSearchIdle());
    EXPECT_FALSE(node.search.IsWindowVisible());
}

// In a session the dialog shows the game's address and only offers to leave; leaving destroys
// every player here and this one on the other peers, and a new join gets a new id.
TEST_F(DirectPlayTest, InASessionTheDialogShowsTheGameAndItsOkLeavesTheSession) {
    SessionNode host("Аня"), guest("Боря");
    const int port = FreePort();
    ASSERT_TRUE(Hosts(host, port));
    ASSERT_TRUE(Joins(guest, port, 2));
    const PlayerId hostId = IdOf(host), guestId = IdOf(guest);

    guest.table.numberPlayers = 2;
    guest.table.Player(1).data.playerId = 777; // a seat the session does not know
    guest.OpenAndCancel();
    EXPECT_FALSE(guest.dialogRan) << "a player that cannot be read ends the command";
    guest.table.Player(1).data.playerId = guestId;
    guest.table.Player(2).data.playerId = hostId;
    guest.OpenAndCancel();
    ASSERT_TRUE(guest.dialogRan);
    EXPECT_TRUE(guest.opened.connected);
    EXPECT_EQ(guest.opened.title, "Клиент-игрок");
    EXPECT_EQ(guest.opened.port, port);
    EXPECT_FALSE(guest.opened.address.empty());

    host.OpenAndCancel();
    EXPECT_EQ(host.opened.title, "Хост-игрок");
    EXPECT_TRUE(host.opened.connected);
    EXPECT_EQ(host.opened.port, port);
    std::vector<std::string> local;
    for (const platform::net::LocalAddress& a : platform::net::ReadLocalAddresses())
        local.push_back(platform::net::DottedAddress(a.address));
    EXPECT_NE(std::find(local.begin(), local.end(), host.opened.address), local.end())
        << "the host shows its own address, " << host.opened.address;

    guest.Connect([](CConnectDlg&) {});
    EXPECT_EQ(guest.play->role, CDirectPlay::kNoSession);
    EXPECT_EQ(guest.play->port, 2301);
    ASSERT_TRUE(Wait([&] {
        return guest.view.Of(kDestroyed).size() == 2 && host.view.Of(kDestroyed).size() == 1;
    }));
    EXPECT_EQ(host.view.Of(kDestroyed).front().wParam, guestId);

    ASSERT_TRUE(Joins(guest, port, 4)) << "two created before the leave, two after";
    EXPECT_EQ(guest.play->role, CDirectPlay::kClient);
    EXPECT_NE(IdOf(guest), guestId) << "ids are never given twice";
}

TEST_F(DirectPlayTest, WhenTheHostLeavesThePlayerWithTheLowestIdBecomesHost) {
    auto host = std::make_unique<SessionNode>("Аня");
    SessionNode first("Боря"), second("Вова");
    const int port = FreePort();
    ASSERT_TRUE(Hosts(*host, port));
    ASSERT_TRUE(Joins(first, port, 2));
    ASSERT_TRUE(Joins(second, port, 3));
    ASSERT_LT(IdOf(first), IdOf(second));
    host.reset();
    ASSERT_TRUE(Wait([&] { return first.play->role == CDirectPlay::kHost; }));
    ASSERT_TRUE(Wait([&] { return second.view.Of(kDestroyed).size() == 1; }));
    EXPECT_EQ(second.play->role, CDirectPlay::kClient);
}

} // namespace
