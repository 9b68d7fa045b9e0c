// SPDX-License-Identifier: GPL-3.0-or-later
#include "PinnedGame.h"
#include "PlayingView.h"
#include "SessionNode.h"
#include "platform/core/Desktop.h"
#include "tests/Pace.h"

#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <utility>

// A view takes from its peers only what an honest peer would send at that point of the game.
// Here the view is a client at a table of two, driven by a bare session as the host; a third
// peer outside the party joins it. Each forged message is sent to the view, which must apply
// none of them, and then the honest move is applied.
namespace {

using namespace marlinktest;
using namespace gamemsg;
using PlayerId = CDirectPlay::PlayerId;

// The frame reads what its toolbar offers each time the view says it may have changed, as the
// program's frame does: (commands taken at all, "Игра далее").
class ToolbarFrame : public platform::Wnd {
public:
    platform::LRESULT WindowProc(platform::UINT msg, platform::WPARAM wParam,
                                 platform::LPARAM lParam) override {
        if (msg == platform::WM_IDLEUPDATECMDUI && view)
            shown = {view->commandsEnabled, view->IsCommandEnabled(CChildView::ID_NEXT_GAME)};
        return platform::Wnd::WindowProc(msg, wParam, lParam);
    }

    const CChildView* view = nullptr;
    std::pair<bool, bool> shown{true, false};
};

class TrustTest : public ::testing::Test {
protected:
    void SetUp() override {
        frame.view = &view;
        frame.CreateWnd(nullptr, {0, 0, 800, 600});
        ASSERT_TRUE(view.Create(&frame, {0, 0, 800, 600}));
        const int port = FreePort();
        host.Manual(true, port);
        ASSERT_TRUE(Wait([&] { return host.play->role == CDirectPlay::kHost; }));
        CConnectDlg::SetRunner(ManualAnswer(false, port));
        view.OnCommand(CChildView::ID_CONNECT);
        CConnectDlg::SetRunner({});
        ASSERT_TRUE(Wait([&] { return view.directPlay.role == CDirectPlay::kClient; }));
        ASSERT_TRUE(
            Wait([&] { return host.view.Of(CDirectPlay::WM_NET_PLAYER_CREATED).size() == 2; }));
        ASSERT_TRUE(Wait([&] { return view.directPlay.sessionPlayers == 2; }));
        hostId = host.play->localPlayerId;
        viewId = view.directPlay.localPlayerId;
    }

    void TearDown() override {
        view.Shutdown();
        loop.ProcessPending();
    }

    bool Wait(const std::function<bool()>& pred) { return Eventually(loop, pred); }
    bool Settled() {
        return Wait([&] { return view.IsIdle(); });
    }

    void Send(SessionNode& sender, const GameMessage& message) {
        sender.play->SendToAll(Build(message), false);
    }
    // A message the view applies: it is done once the steps it starts have ended.
    void Deliver(SessionNode& sender, const GameMessage& message) {
        const std::size_t before = view.digests.size();
        Send(sender, message);
        ASSERT_TRUE(Wait([&] { return view.digests.size() > before && view.IsIdle(); }));
    }
    // A message the view must drop, then a stop from the same sender, which it applies: once it
    // has the stop, the message before it has been looked at.
    void Forge(SessionNode& sender, const GameMessage& message) {
        const std::size_t before = view.digests.size();
        Send(sender, message);
        Send(sender, MsgStopProcess{});
        ASSERT_TRUE(Wait([&] { return view.digests.size() > before && view.IsIdle(); }));
    }

    // The third joins the session: the view counts three players.
    void Join(SessionNode& third) {
        third.Manual(false, host.play->port);
        ASSERT_TRUE(Wait([&] { return third.play->role == CDirectPlay::kClient; }));
        ASSERT_TRUE(Wait([&] { return view.directPlay.sessionPlayers == 3; }));
    }

    // Seats the two, or the host, the third and the view in that order, starts the party and
    // deals from the host as pack order gives it.
    void StartGame(const SessionNode* third = nullptr) {
        Players players{};
        players[0] = PartyRecord(hostId, "Host");
        players[1] = PartyRecord(viewId, "View");
        if (third) {
            players[1] = PartyRecord(third->play->localPlayerId, "Third");
            players[2] = PartyRecord(viewId, "View");
        }
        Send(host, MsgInitPlayers{{players}});
        ASSERT_TRUE(Wait([&] { return view.table.numberPlayers == (third ? 3 : 2); }));
        ASSERT_NO_FATAL_FAILURE(Deliver(host, MsgNewParty{100}));
        ASSERT_EQ(view.rules.gameNumber, 1);
        MsgDistrCards deal = FaceOrderDeal(hostId);
        // In face order every third card gives the dealer all nines and another all aces,
        // a deal that is void: one nine and one ace change places with their neighbours.
        if (third) {
            std::swap(deal.ranks[3], deal.ranks[4]);
            std::swap(deal.ranks[7], deal.ranks[8]);
        }
        ASSERT_NO_FATAL_FAILURE(Deliver(host, deal));
        ASSERT_TRUE(view.dealDone);
        Send(host, MsgGoPlayer{hostId});
        ASSERT_TRUE(Wait([&] { return !view.rules.playableCards.empty(); }));
    }

    // The view's turn on the host's nine of suit 4, which the host has just laid.
    void ViewsTurn() {
        Deliver(host, MsgGoCard{hostId, 4, 4});
        ASSERT_NO_FATAL_FAILURE(ViewsTurnAgain());
    }
    void ViewsTurnAgain() {
        Deliver(host, MsgGoPlayer{viewId});
        ASSERT_EQ(view.rules.currentPlayer, 1);
        ASSERT_FALSE(view.rules.playableCards.empty());
    }
    // Clicks the first card the view may lay: true when the click was taken.
    bool ClickPlayable() {
        const PlayableCard entry = view.rules.playableCards.front();
        CCard* card = CGameRules::FindHandCard(view.table, 1, entry.suit, entry.rank);
        const std::size_t queued = view.sendQueue.Queued().size();
        view.PostMessage(platform::WM_CARD_CLICKED, reinterpret_cast<platform::WPARAM>(card));
        loop.ProcessPending();
        return view.sendQueue.Queued().size() == queued + 1 && !view.clickEnabled;
    }

    // A card of the seat's hand that is not in the playable list.
    CCard* UnplayableOf(int seat) {
        for (int k = 0; k < view.table.pack.GetNumberCardsInPack(); ++k) {
            CCard* c = view.table.pack.GetCard(k);
            if (c->state == CCard::kInHand && c->owner == seat && !view.rules.IsPlayable(*c))
                return c;
        }
        return nullptr;
    }

    TestPace pace;
    platform::MessageLoop loop;
    ShownMessages shown{loop};
    ToolbarFrame frame;
    PlayingView view;
    SessionNode host{"Host"};
    PlayerId hostId = 0;
    PlayerId viewId = 0;
};

TEST_F(TrustTest, ForgedMessagesAreDroppedAndTheHonestMoveIsApplied) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    // The host holds the nine of suit 4 in the face-order deal and opens.
    ASSERT_EQ(view.rules.currentPlayer, 2);
    const PlayableCard nine = view.rules.playableCards.front();
    ASSERT_EQ(std::make_pair(nine.suit, nine.rank), std::make_pair(std::int8_t{4}, std::int8_t{4}));
    SessionNode outsider("Outsider");
    outsider.Manual(false, host.play->port);
    ASSERT_TRUE(Wait([&] { return outsider.play->role == CDirectPlay::kClient; }));
    const PlayerId outsiderId = outsider.play->localPlayerId;

    const CCard* viewsCard = nullptr;
    for (int k = 0; k < view.table.pack.GetNumberCardsInPack() && !viewsCard; ++k)
        if (const CCard* c = view.table.pack.GetCard(k); c->owner == 1)
            viewsCard = c;
    ASSERT_NE(viewsCard, nullptr);
    const CCard* unplayable = UnplayableOf(2);
    ASSERT_NE(unplayable, nullptr);
    const auto s = [](const CCard* c) { return static_cast<std::int8_t>(c->suit); };
    const auto r = [](const CCard* c) { return static_cast<std::int8_t>(c->rank); };
    Players outsiderList{};
    outsiderList[0] = PartyRecord(outsiderId, "Outsider");
    outsiderList[1] = PartyRecord(viewId, "View");

    struct Forgery {
        const char* what;
        SessionNode* sender;
        GameMessage message;
    };
    const std::vector<Forgery> forgeries{
        {"a card of another player's hand", &host, MsgGoCard{hostId, s(viewsCard), r(viewsCard)}},
        {"a card that may not be laid", &host, MsgGoCard{hostId, s(unplayable), r(unplayable)}},
        {"a move out of turn", &outsider, MsgGoCard{outsiderId, nine.suit, nine.rank}},
        {"a roll by a player who can move", &host, MsgRoll{}},
        {"the turn named by who did not move", &outsider, MsgGoPlayer{viewId}},
        {"a deal by another than its dealer", &outsider, FaceOrderDeal(hostId)},
        {"a player list from a player who is not the host", &outsider,
         MsgInitPlayers{{outsiderList}}},
        {"a new party from a player outside it", &outsider, MsgNewParty{300}},
        {"the next game from a player outside the party", &outsider, MsgNextGame{}},
    };
    for (const Forgery& f : forgeries) {
        const std::string before = view.Digest();
        const std::size_t applied = view.digests.size();
        Forge(*f.sender, f.message);
        EXPECT_EQ(view.digests.size(), applied + 1) << f.what << ": only the marker is applied";
        EXPECT_EQ(view.Digest(), before) << f.what;
        view.Release();
    }

    // A chat line counts for its real sender only.
    Forge(outsider, MsgPlayersChat{hostId, "чужое"});
    EXPECT_EQ(view.chat.lines[1], "");
    Deliver(host, MsgPlayersChat{hostId, "своё"});
    EXPECT_EQ(view.chat.lines[1], "своё");

    Deliver(host, MsgGoCard{hostId, nine.suit, nine.rank});
    const CCard* laid = CGameRules::FindHandCard(view.table, 2, nine.suit, nine.rank);
    EXPECT_EQ(laid, nullptr) << "the honest move leaves the mover's hand";
    EXPECT_FALSE(view.rules.IsTableEmpty());
}

// The dealer is the mover from the deal until the turn is named, and the list of the cards
// that may be laid is still the last turn's: a click then lays nothing.
TEST_F(TrustTest, TheDealerLaysNothingBeforeTheTurnIsNamed) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    // The host's turn, with the nine of suit 4 in the list; the view deals anew and gets it.
    view.directPlay.SendToAll(Build(FaceOrderDeal(viewId)), false);
    // Idle first: the deal's step writes the mover, and is over once the view is idle.
    ASSERT_TRUE(
        Wait([&] { return view.IsIdle() && view.dealDone && view.rules.currentPlayer == 1; }));
    CCard* nine = CGameRules::FindHandCard(view.table, 1, 4, 4);
    ASSERT_NE(nine, nullptr);
    view.PostMessage(platform::WM_CARD_CLICKED, reinterpret_cast<platform::WPARAM>(nine));
    loop.ProcessPending();
    EXPECT_EQ(view.sendQueue.Queued(), std::vector<int>{});
    EXPECT_TRUE(view.clickEnabled);
}

// Every link keeps its order, the links none between them: the third may lay its card on the
// host's, and that card come here before the host's. It waits until the host's card and turn
// have come, and is laid then; while it waits the view is not idle, so it answers no ready
// question and nobody sends on.
TEST_F(TrustTest, AMoveThatComesBeforeTheTurnItFollowsWaitsForIt) {
    SessionNode third("Third");
    ASSERT_NO_FATAL_FAILURE(Join(third));
    ASSERT_NO_FATAL_FAILURE(StartGame(&third));
    const PlayerId thirdId = third.play->localPlayerId;
    // The view sits at 1, the host at 2, the third after it at 3; the host opens with the
    // nine of suit 4, and the third holds the eight or the ten.
    ASSERT_EQ(view.rules.currentPlayer, 2);
    const PlayableCard nine = view.rules.playableCards.front();
    const CCard* answer = CGameRules::FindHandCard(view.table, 3, 4, 3);
    if (!answer)
        answer = CGameRules::FindHandCard(view.table, 3, 4, 5);
    ASSERT_NE(answer, nullptr);
    const MsgGoCard thirds{thirdId, 4, static_cast<std::int8_t>(answer->rank)};
    const std::size_t before = view.digests.size();

    Send(third, thirds);
    ASSERT_TRUE(Wait([&] { return !view.IsIdle(); })) << "the early card is held";
    EXPECT_EQ(view.digests.size(), before);
    Send(host, MsgGoCard{hostId, nine.suit, nine.rank});
    Send(host, MsgGoPlayer{thirdId});
    ASSERT_TRUE(Wait([&] { return view.digests.size() == before + 3 && view.IsIdle(); }));
    std::vector<std::string> codes;
    for (std::size_t k = before; k < view.digests.size(); ++k)
        codes.push_back(view.digests[k].substr(0, view.digests[k].find(' ')));
    EXPECT_EQ(codes, (std::vector<std::string>{"11", "10", "11"}));
    EXPECT_EQ(answer->state, CCard::kOnTable);
    EXPECT_EQ(CGameRules::FindHandCard(view.table, 3, 4, answer->rank), nullptr);
}

// The turn it waits for never comes when the one who was to name it leaves: the party is
// broken off, what waited is dropped, and the view is idle again.
TEST_F(TrustTest, AnEarlyMoveIsDroppedWhenThePartyIsBrokenOff) {
    SessionNode third("Third");
    ASSERT_NO_FATAL_FAILURE(Join(third));
    ASSERT_NO_FATAL_FAILURE(StartGame(&third));
    const CCard* answer = CGameRules::FindHandCard(view.table, 3, 4, 3);
    if (!answer)
        answer = CGameRules::FindHandCard(view.table, 3, 4, 5);
    ASSERT_NE(answer, nullptr);
    const std::size_t before = view.digests.size();
    Send(third, MsgGoCard{third.play->localPlayerId, 4, static_cast<std::int8_t>(answer->rank)});
    ASSERT_TRUE(Wait([&] { return !view.IsIdle(); }));
    host.play.reset();
    ASSERT_TRUE(Wait([&] { return view.partyEnded && view.IsIdle(); }));
    for (std::size_t k = before; k < view.digests.size(); ++k)
        EXPECT_NE(view.digests[k].rfind("11 ", 0), 0u) << "a card was laid: " << view.digests[k];
}

// The bare host answers no question, so a card clicked here never comes back. A player joins
// and leaves meanwhile. The view's next turn, and a new party, take a click all the same.
TEST_F(TrustTest, AClickWhoseCardNeverCameBackKeepsNeitherTheNextTurnNorTheNextPartyFromAClick) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    ASSERT_NO_FATAL_FAILURE(ViewsTurn());
    ASSERT_TRUE(ClickPlayable());
    {
        SessionNode third("Third");
        ASSERT_NO_FATAL_FAILURE(Join(third));
        third.play.reset();
        ASSERT_TRUE(Wait([&] { return view.directPlay.sessionPlayers == 2 && view.IsIdle(); }));
    }
    ASSERT_NO_FATAL_FAILURE(ViewsTurnAgain());
    EXPECT_TRUE(ClickPlayable()) << "the next turn of the view's own";

    Deliver(host, MsgNewParty{100});
    EXPECT_TRUE(view.clickEnabled) << "a new party";
    Deliver(host, FaceOrderDeal(hostId));
    Deliver(host, MsgGoPlayer{hostId});
    ASSERT_NO_FATAL_FAILURE(ViewsTurn());
    EXPECT_TRUE(ClickPlayable()) << "the turn of the new party";
}

// The toolbar is greyed while this peer's question or answer is out and offers its commands
// again with the next game message; a new party takes "Игра далее" from a winner.
TEST_F(TrustTest, TheToolbarFollowsTheHandshakeAndTheNextGameAsTheyChange) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    loop.ProcessPending();
    ASSERT_EQ(frame.shown, std::make_pair(true, false));
    host.play->SendToAll(Build(MsgQueryReady{{1, hostId}}), true);
    ASSERT_TRUE(Wait([&] { return !host.view.Of(CDirectPlay::WM_NET_HANDSHAKE).empty(); }));
    EXPECT_TRUE(Wait([&] { return !frame.shown.first; })) << "greyed by the answer";
    Deliver(host, MsgPlayersChat{hostId, "дальше"});
    EXPECT_TRUE(Wait([&] { return frame.shown.first; })) << "offered again";

    // As a win leaves the winner's table, with the toolbar shown so.
    view.nextGameEnabled = 1;
    frame.PostMessage(platform::WM_IDLEUPDATECMDUI);
    ASSERT_TRUE(Wait([&] { return frame.shown.second; }));
    Deliver(host, MsgNewParty{100});
    EXPECT_TRUE(Wait([&] { return !frame.shown.second; })) << "taken by the new party";
}

// Each peer learns of the leave that breaks the party off at its own moment, so a move of the
// game may still come after it: a roll the host queued before it learned, the next game, a
// deal, a turn. The view's table stays as the break-off left it, gathered with its bank
// emptied, as every other table is.
struct LateMove {
    const char* name;
    std::function<GameMessage(PlayerId host, PlayerId view)> message;
};

class LateMoveTest : public TrustTest, public ::testing::WithParamInterface<LateMove> {};

TEST_P(LateMoveTest, AMoveOfAPartyBrokenOffComesTooLateAndIsDropped) {
    SessionNode third("Third");
    ASSERT_NO_FATAL_FAILURE(Join(third));
    ASSERT_NO_FATAL_FAILURE(StartGame(&third));
    third.play.reset();
    ASSERT_TRUE(Wait([&] { return view.partyEnded && view.IsIdle(); }));
    ASSERT_EQ(view.table.bank.GetMoney(), 0);
    // The host's turn with nothing it may lay, as when it rolled.
    view.rules.currentPlayer = 2;
    view.rules.playableCards.clear();
    const std::string before = view.Digest();
    Forge(host, GetParam().message(hostId, viewId));
    EXPECT_EQ(view.Digest(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Moves, LateMoveTest,
    ::testing::Values(
        LateMove{"Roll", [](PlayerId, PlayerId) -> GameMessage { return MsgRoll{}; }},
        LateMove{"NextGame", [](PlayerId, PlayerId) -> GameMessage { return MsgNextGame{}; }},
        LateMove{"Deal",
                 [](PlayerId host, PlayerId) -> GameMessage { return FaceOrderDeal(host); }},
        LateMove{"Turn", [](PlayerId, PlayerId view) -> GameMessage { return MsgGoPlayer{view}; }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

// Unlike Velkor's rule, money below 0 pays for a roll too, and only money of 0 pays nothing;
// money a host's list set near the lowest int stops there.
TEST_F(TrustTest, ARollPaysTenIntoTheBankFromAnyMoneyButNone) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    struct Case {
        int money;
        int after;
        int paid;
    };
    constexpr int kLowest = std::numeric_limits<int>::min();
    for (const Case c :
         {Case{0, 0, 0}, Case{-10, -20, 10}, Case{50, 40, 10}, Case{kLowest + 5, kLowest, 10}}) {
        // The host's turn with nothing it may lay.
        view.rules.currentPlayer = 2;
        view.rules.playableCards.clear();
        view.table.Player(2).SetMoney(c.money);
        const int bank = view.table.bank.GetMoney();
        const int rolls = view.table.Player(2).GetNumberRoll();
        Deliver(host, MsgRoll{});
        EXPECT_EQ(view.table.Player(2).GetMoney(), c.after) << c.money;
        EXPECT_EQ(view.table.bank.GetMoney(), bank + c.paid) << c.money;
        EXPECT_EQ(view.table.Player(2).GetNumberRoll(), rolls + 1) << c.money;
        view.Release();
    }
}

} // namespace
