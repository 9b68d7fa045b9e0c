// SPDX-License-Identifier: GPL-3.0-or-later
#include "Marlink/game/SeatMapping.h"

#include "Marlink/game/QueuedMessage.h"
#include "tarvel/table/Decoration.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

// The players and cards of the game messages on a table with its 36 cards.
namespace {

using namespace gamemsg;

constexpr PlayerId kHost = 11, kA = 22, kB = 33, kOld = 99;

CDataPlayer Named(const char* name, PlayerId id) {
    CPlayer p;
    p.SetName(name);
    p.data.playerId = id;
    p.data.money = static_cast<int>(id);
    return p.data;
}

class SeatMappingTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(parent.CreateWnd(nullptr, {0, 0, 800, 600}));
        ASSERT_TRUE(table.pack.InitPack36(&parent));
        Reseat();
    }
    void Reseat() {
        for (int seat = 1; seat <= 4; ++seat)
            table.Player(seat).CopyDataPlayer(Named("Old", kOld + static_cast<PlayerId>(seat)));
    }
    std::vector<PlayerId> SeatIds() const {
        std::vector<PlayerId> ids;
        for (int seat = 1; seat <= 4; ++seat)
            ids.push_back(table.Player(seat).data.playerId);
        return ids;
    }
    CCard* Find(int suit, int rank) const {
        for (int k = 0; k < CPack::kCards; ++k)
            if (table.pack.GetCard(k)->suit == suit && table.pack.GetCard(k)->rank == rank)
                return table.pack.GetCard(k);
        return nullptr;
    }

    platform::Wnd parent;
    CDecoration table;
};

TEST_F(SeatMappingTest, EveryPeerSitsItselfFirstAndTheOthersInTheHostsOrder) {
    const PlayerId o4 = kOld + 4;
    struct Rotation {
        const char* what;
        Players list;
        PlayerId local;
        std::vector<PlayerId> seats;
    };
    const Players hostAB{Named("Host", kHost), Named("A", kA), Named("B", kB), CDataPlayer{}};
    const Players withGap{Named("Host", kHost), CDataPlayer{}, Named("A", kA), Named("B", kB)};
    const std::vector<Rotation> rotations{
        {"the host", hostAB, kHost, {kHost, kA, kB, o4}},
        {"A", hostAB, kA, {kA, kB, kHost, o4}},
        {"B", hostAB, kB, {kB, kHost, kA, o4}},
        {"A, past an empty record", withGap, kA, {kA, kB, kHost, o4}},
    };
    for (const Rotation& r : rotations) {
        Reseat();
        const std::optional<int> filled = seats::SeatPlayers(table, r.list, r.local);
        EXPECT_EQ(filled, 3) << r.what;
        EXPECT_EQ(SeatIds(), r.seats) << r.what;
        EXPECT_EQ(table.Player(2).GetName(), r.local == kHost ? "A"
                                             : r.local == kA  ? "B"
                                                              : "Host")
            << r.what;
    }
    const std::vector<PlayerId> before = SeatIds();
    EXPECT_FALSE(seats::SeatPlayers(table, hostAB, 77)) << "a list without the local player";
    EXPECT_FALSE(seats::SeatPlayers(table, Players{}, 0));
    EXPECT_EQ(SeatIds(), before);
}

TEST_F(SeatMappingTest, ASeatIsFoundAmongThePlayersAtTheTableOnly) {
    table.numberPlayers = 3;
    EXPECT_EQ(seats::FindSeat(table, kOld + 2), 2);
    EXPECT_FALSE(seats::FindSeat(table, 12345)) << "a msgGoPlayer naming nobody";
    EXPECT_FALSE(seats::FindSeat(table, kOld + 4)) << "seat 4 is not at a 3-player table";
    EXPECT_FALSE(seats::FindSeat(table, 0));
}

TEST_F(SeatMappingTest, NewPlayersGoToTheEndUnrotatedAndNoFurtherThanTheFourthSeat) {
    const Players list{Named("Host", kHost), Named("A", kA), Named("B", kB), Named("C", 44)};
    table.numberPlayers = 2;
    seats::CopyNewPlayers(table, list, 6);
    EXPECT_EQ(SeatIds(), (std::vector<PlayerId>{kOld + 1, kOld + 2, kB, 44}));
    EXPECT_EQ(table.Player(3).GetName(), "B");
    Reseat();
    table.numberPlayers = 1;
    seats::CopyNewPlayers(table, list, 2);
    EXPECT_EQ(SeatIds(), (std::vector<PlayerId>{kOld + 1, kA, kOld + 3, kOld + 4}));
}

TEST_F(SeatMappingTest, TheRunningGamesCardsTakeTheirStatesAndTheSeatsOfTheirOwners) {
    table.Player(1).CopyDataPlayer(Named("B", kB));
    table.Player(2).CopyDataPlayer(Named("Host", kHost));
    std::array<CardRecord, kCards> cards{};
    // In the host's order, which is not this pack's: the ace of suit 4 first.
    for (int i = 0; i < kCards; ++i) {
        const PlayerId owners[] = {0, kHost, kB, kOld + 3};
        cards[static_cast<std::size_t>(i)] = {owners[i % 4], static_cast<std::int8_t>(4 - i / 9),
                                              static_cast<std::int8_t>(9 - i % 9),
                                              static_cast<std::uint8_t>(i % 4 == 0 ? 11 : 12)};
    }
    for (int k = 0; k < CPack::kCards; ++k)
        table.pack.GetCard(k)->owner = 4;
    seats::ApplyCards(table, cards, 2);
    for (int i = 0; i < kCards; ++i) {
        const CardRecord& r = cards[static_cast<std::size_t>(i)];
        const CCard* card = Find(r.suit, r.rank);
        ASSERT_NE(card, nullptr);
        SCOPED_TRACE(i);
        EXPECT_EQ(card->state, r.state);
        const int seat = r.ownerId == kB ? 1 : r.ownerId == kHost ? 2 : 0;
        EXPECT_EQ(card->owner, seat) << "a seat not just filled owns nothing";
        EXPECT_EQ(card->open, r.state == CCard::kOnTable);
        if (seat != 0) {
            EXPECT_LT(card->GetStackIndex(), 18) << "owned cards are raised above the others";
        }
    }
}

TEST_F(SeatMappingTest, QueuedMessagesAreBuiltFromTheStateAtTheirSending) {
    table.numberPlayers = 2;
    table.amountMoney = 300;
    table.bank.SetMoney(40);
    table.Player(1).CopyDataPlayer(Named("Host", kHost));
    table.Player(2).CopyDataPlayer(Named("A", kA));
    table.Player(3).CopyDataPlayer(Named("B", kB));
    table.pack.GetCard(0)->owner = 2;
    FlushState state{2, 5, table.pack.GetCard(7), kHost, true, 3};
    auto built = [&](int code) { return BuildQueued(code, table, state); };

    const auto players = std::get<MsgInitPlayers>(*built(msgInitPlayers)).players;
    EXPECT_EQ(players[1].playerId, kA);
    EXPECT_EQ(players[2].playerId, 0u) << "only the players at the table";
    EXPECT_EQ(std::get<MsgInitNewPlayers>(*built(msgInitNewPlayers)).players[2].playerId, kB);
    const auto game = std::get<MsgDataNewPlayers>(*built(msgDataNewPlayers));
    EXPECT_EQ(game.players[2].playerId, kB);
    EXPECT_EQ(game.gameNumber, 5);
    EXPECT_EQ(game.bank, 40);
    EXPECT_EQ(game.cards[0].ownerId, kA);
    EXPECT_EQ(game.cards[1].ownerId, 0u);
    EXPECT_EQ(game.cards[1].suit, table.pack.GetCard(1)->suit);
    EXPECT_EQ(std::get<MsgNewParty>(*built(msgNewParty)).amountMoney, 300);
    EXPECT_EQ(std::get<MsgGoPlayer>(*built(msgGoPlayer)).playerId, kA);
    const auto laid = std::get<MsgGoCard>(*built(msgGoCard));
    EXPECT_EQ(laid.moverId, kA);
    EXPECT_EQ(laid.suit, state.clickedCard->suit);
    EXPECT_EQ(laid.rank, state.clickedCard->rank);
    for (int code : {msgReInitPlayers, msgNextGame, msgRoll})
        EXPECT_EQ(CodeOf(*built(code)), code);

    const auto deal = std::get<MsgDistrCards>(*built(msgDistrCards));
    EXPECT_EQ(deal.dealerId, kHost);
    for (int k = 0; k < CPack::kCards; ++k) {
        EXPECT_EQ(deal.suits[static_cast<std::size_t>(k)], table.pack.GetCard(k)->suit);
        EXPECT_EQ(deal.ranks[static_cast<std::size_t>(k)], table.pack.GetCard(k)->rank);
    }

    state.clickedCard = nullptr;
    EXPECT_FALSE(built(msgGoCard)) << "no card clicked";
    state.host = false;
    for (int code : {3, 4, 5, 2, 13})
        EXPECT_FALSE(built(code)) << code;
}

} // namespace
