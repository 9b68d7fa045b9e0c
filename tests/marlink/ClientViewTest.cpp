// SPDX-License-Identifier: GPL-3.0-or-later
#include "PinnedGame.h"
#include "PlayingView.h"
#include "SessionNode.h"
#include "tests/Pace.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

// A client's view handed its game messages as the session would hand them, without a
// session: the title through a game, a handler or a move that fails, and the chat's rows when
// the seats move.
namespace {

using namespace marlinktest;
using namespace gamemsg;
using PlayerId = CDirectPlay::PlayerId;

constexpr PlayerId kHost = 1;
constexpr PlayerId kView = 2;
constexpr PlayerId kThird = 3;

// A view whose handling of one message code, or one step, fails.
class FailingView : public PlayingView {
public:
    int failingCode = 0;
    std::string failingStep;

protected:
    void OnGameMessageApplied(const GameMessage& message) override {
        PlayingView::OnGameMessageApplied(message);
        if (CodeOf(message) == failingCode)
            throw std::runtime_error("message");
    }
    void OnStepBegun(const char* box) override {
        if (box == failingStep)
            throw std::runtime_error("step");
    }
};

bool Gathered(const CDecoration& table) {
    for (int k = 0; k < table.pack.GetNumberCardsInPack(); ++k)
        if (table.pack.GetCard(k)->state != CCard::kInPack)
            return false;
    return true;
}

class ClientViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        frame.CreateWnd(nullptr, {0, 0, 1000, 700});
        ASSERT_TRUE(view.Create(&frame, {0, 0, 1000, 700}));
        view.directPlay.role = CDirectPlay::kClient;
        view.directPlay.localPlayerId = kView;
    }
    void TearDown() override {
        view.Shutdown();
        loop.ProcessPending();
    }

    // The players of the list at seats 1, 2, ... as a client has them, in a session of as many.
    void Seat(const std::vector<CDataPlayer>& players) {
        for (std::size_t k = 0; k < players.size(); ++k)
            view.table.Player(static_cast<int>(k) + 1).CopyDataPlayer(players[k]);
        view.table.numberPlayers = static_cast<int>(players.size());
        view.directPlay.sessionPlayers = static_cast<int>(players.size());
    }
    // The message from sender, handled and done with: the steps it starts have ended.
    void Receive(PlayerId sender, const GameMessage& message) {
        auto* received = new CDirectPlay::Received{sender, Build(message)};
        view.SendMessage(CDirectPlay::WM_NET_MESSAGE,
                         static_cast<platform::WPARAM>(CodeOf(message)),
                         reinterpret_cast<platform::LPARAM>(received));
        ASSERT_TRUE(Eventually(loop, [&] { return view.IsIdle(); }));
        loop.ProcessPending();
    }
    // The view and the host at a table of two; the host deals in face order and, holding the
    // nine of suit 4, opens the first game.
    void OpenFirstGame() {
        Seat({PartyRecord(kView, "View"), PartyRecord(kHost, "Host")});
        ASSERT_NO_FATAL_FAILURE(Receive(kHost, MsgNewParty{100}));
        ASSERT_NO_FATAL_FAILURE(Receive(kHost, FaceOrderDeal(kHost)));
        ASSERT_NO_FATAL_FAILURE(Receive(kHost, MsgGoPlayer{kHost}));
    }
    std::string Title() const { return frame.GetWindowText(); }
    std::vector<std::string> Shown() const { return ShownMessages::Of(&view); }

    TestPace pace;
    platform::MessageLoop loop;
    ShownMessages shown{loop};
    platform::Wnd frame;
    FailingView view;
};

// The title names the game from its start, and a card laid does not change it.
TEST_F(ClientViewTest, TheTitleKeepsTheGameNumberAfterACard) {
    ASSERT_NO_FATAL_FAILURE(OpenFirstGame());
    EXPECT_EQ(Title(), "Карточная игра Крамеля - Игра №1");
    ASSERT_EQ(view.rules.currentPlayer, 2);
    ASSERT_NO_FATAL_FAILURE(Receive(kHost, MsgGoCard{kHost, 4, 4}));
    ASSERT_EQ(CGameRules::FindHandCard(view.table, 2, 4, 4), nullptr) << "the nine is laid";
    EXPECT_EQ(Title(), "Карточная игра Крамеля - Игра №1");
}

// A watcher sees a game start at a table where another watcher sits between him and the
// party: only the two who play pay their stakes, and the turn goes on from the dealer's seat
// although the watcher deals nothing.
TEST_F(ClientViewTest, AtAWatchersTableOnlyThePartyPaysItsStakesAndTheDealerIsTheMover) {
    constexpr PlayerId kFourth = 4;
    Seat({PartyRecord(kView, "View", 100, 0), PartyRecord(kThird, "Third", 100, 0),
          PartyRecord(kHost, "Host"), PartyRecord(kFourth, "Fourth")});
    ASSERT_NO_FATAL_FAILURE(Receive(kHost, MsgNextGame{}));
    EXPECT_EQ(view.table.bank.GetMoney(), 20);
    EXPECT_EQ(view.table.Player(2).GetMoney(), 100) << "the other watcher pays nothing";
    EXPECT_EQ(view.table.Player(3).GetMoney(), 90);
    EXPECT_EQ(view.table.Player(4).GetMoney(), 90);
    ASSERT_NO_FATAL_FAILURE(Receive(kFourth, FaceOrderDeal(kFourth)));
    EXPECT_EQ(view.rules.currentPlayer, 4);
    EXPECT_TRUE(Gathered(view.table)) << "a watcher deals nothing";
}

struct FailureCase {
    const char* name;
    int failingCode;
    const char* failingStep;
    const char* box;
};

void PrintTo(const FailureCase& c, std::ostream* out) {
    *out << c.name;
}

class ClientViewFailureTest : public ClientViewTest,
                              public ::testing::WithParamInterface<FailureCase> {};

// The host opens, lays the nine and rolls; one handler or step of these fails. Its box names
// it, the view is idle again, and the messages after it are handled as usual.
TEST_P(ClientViewFailureTest, AFailureShowsTheBoxThatNamesItAndTheGameGoesOn) {
    const FailureCase& c = GetParam();
    view.failingCode = c.failingCode;
    view.failingStep = c.failingStep;
    ASSERT_NO_FATAL_FAILURE(OpenFirstGame());
    ASSERT_NO_FATAL_FAILURE(Receive(kHost, MsgGoCard{kHost, 4, 4}));
    ASSERT_NO_FATAL_FAILURE(Receive(kHost, MsgRoll{}));
    ASSERT_NO_FATAL_FAILURE(Receive(kHost, MsgPlayersChat{kHost, "дальше"}));
    ASSERT_TRUE(Eventually(loop, [&] { return !Shown().empty(); }));
    EXPECT_EQ(Shown(), std::vector<std::string>{c.box});
    EXPECT_TRUE(view.IsIdle());
    EXPECT_EQ(view.chat.lines[1], c.failingCode == msgPlayersChat ? "" : "дальше");
}

INSTANTIATE_TEST_SUITE_P(
    Failures, ClientViewFailureTest,
    ::testing::Values(FailureCase{"NewParty", msgNewParty, "", "CDirectPlay::msgNewParty:"},
                      FailureCase{"GoPlayer", msgGoPlayer, "", "CDirectPlay::msgGoPlayer:"},
                      FailureCase{"Chat", msgPlayersChat, "", "CDirectPlay::msgPlayersChat:"},
                      FailureCase{"StartGame", 0, "CChildView::StartGame(void)",
                                  "CChildView::StartGame(void)"},
                      FailureCase{"GoCardForNet", 0, "CChildView::GoCardForNet(void)",
                                  "CChildView::GoCardForNet(void)"},
                      FailureCase{"RollForNet", 0, "RollForNet(void)", "RollForNet(void)"}),
    [](const auto& info) { return std::string(info.param.name); });

// The third leaves: the host moves up into his seat, and the row there shows the host's line,
// not the line of the player who has gone; the row that is left over is empty.
TEST_F(ClientViewTest, AfterALeaveARowShowsTheLineOfThePlayerNowAtItsSeat) {
    Seat({PartyRecord(kView, "View"), PartyRecord(kThird, "Third"), PartyRecord(kHost, "Host")});
    view.OnSize(1000, 700);
    ASSERT_NO_FATAL_FAILURE(Receive(kThird, MsgPlayersChat{kThird, "пока"}));
    ASSERT_NO_FATAL_FAILURE(Receive(kHost, MsgPlayersChat{kHost, "привет"}));
    ASSERT_EQ(view.chat.lines[1], "пока");
    ASSERT_EQ(view.chat.lines[2], "привет");
    view.SendMessage(CDirectPlay::WM_NET_PLAYER_DESTROYED, kThird);
    ASSERT_TRUE(Eventually(loop, [&] { return view.table.numberPlayers == 2; }));
    EXPECT_EQ(view.table.Player(2).data.playerId, kHost);
    EXPECT_EQ(view.chat.names[1], "Host");
    EXPECT_EQ(view.chat.lines[1], "привет");
    EXPECT_EQ(view.chat.lines[2], "");
    // A player who joins later into the seat left over starts with an empty row.
    Seat({PartyRecord(kView, "View"), PartyRecord(kHost, "Host"), PartyRecord(4, "Fourth")});
    view.OnSize(1000, 700);
    EXPECT_EQ(view.chat.lines[1], "привет");
    EXPECT_EQ(view.chat.lines[2], "");
}

} // namespace
