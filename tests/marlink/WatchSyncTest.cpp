// SPDX-License-Identifier: GPL-3.0-or-later
#include "Marlink/game/WatchSync.h"

#include "tarvel/cards/Card.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

// A watcher's place in a game he came during, from the host's tables and the moves that came,
// each sender's in his order and the senders' in any.
namespace {

using namespace gamemsg;

constexpr PlayerId kPlayerA = 11, kPlayerB = 22, kPlayerC = 33, kWatcher = 44;

// Three players in the host's order, each dealt every third card, and a watcher.
class Game {
public:
    void Lay(PlayerId id, int suit, int rank) {
        for (CardRecord& card : table.cards)
            if (card.suit == suit && card.rank == rank && card.ownerId == id)
                card.state = CCard::kOnTable;
    }
    void Roll(PlayerId id) {
        for (CDataPlayer& p : table.players)
            p.numberRoll += p.playerId == id ? 1 : 0;
    }

    MsgDataNewPlayers table = Dealt();

private:
    static MsgDataNewPlayers Dealt() {
        MsgDataNewPlayers m;
        m.gameNumber = 2;
        const PlayerId ids[] = {kPlayerA, kPlayerB, kPlayerC, kWatcher};
        for (std::size_t k = 0; k < 4; ++k) {
            m.players[k].playerId = ids[k];
            m.players[k].flag = k < 3 ? 1 : 0;
            m.players[k].numberRoll = 4;
        }
        for (int k = 0; k < kCards; ++k)
            m.cards[static_cast<std::size_t>(k)] = {ids[k % 3], static_cast<std::int8_t>(k / 9 + 1),
                                                    static_cast<std::int8_t>(k % 9 + 1),
                                                    CCard::kInHand};
        return m;
    }
};

// Each player's cards are those k with k % 3 his; suit k / 9 + 1, rank k % 9 + 1.
constexpr MsgGoCard CardOf(PlayerId id, int k) {
    return {id, static_cast<std::int8_t>(k / 9 + 1), static_cast<std::int8_t>(k % 9 + 1)};
}

struct Move {
    PlayerId mover;
    int card; // -1 for a roll
};

// Six moves round the table: A lays, B rolls, C lays, A lays, B lays, C rolls; tables[k] is the
// host's table after the first k of them.
const std::vector<Move> kMoves = {{kPlayerA, 0}, {kPlayerB, -1}, {kPlayerC, 2},
                                  {kPlayerA, 3}, {kPlayerB, 1},  {kPlayerC, -1}};

Game After(std::size_t moves) {
    Game game;
    for (std::size_t k = 0; k < moves; ++k) {
        const Move& m = kMoves[k];
        if (m.card < 0)
            game.Roll(m.mover);
        else
            game.Lay(m.mover, m.card / 9 + 1, m.card % 9 + 1);
    }
    return game;
}

std::vector<MsgDataNewPlayers> Tables() {
    std::vector<MsgDataNewPlayers> tables;
    for (std::size_t k = 0; k <= kMoves.size(); ++k)
        tables.push_back(After(k).table);
    return tables;
}

// Each move as its mover sends it, with the turn he names after it.
std::vector<CWatchSync::Entry> Sent(const Move& m) {
    const PlayerId next = m.mover == kPlayerA   ? kPlayerB
                          : m.mover == kPlayerB ? kPlayerC
                                                : kPlayerA;
    GameMessage move = MsgRoll{};
    if (m.card >= 0)
        move = CardOf(m.mover, m.card);
    return {{move, m.mover}, {MsgGoPlayer{next}, m.mover}};
}

std::string Described(const CWatchSync::Entry& e) {
    const std::string who = e.sender == kPlayerA ? "A" : e.sender == kPlayerB ? "B" : "C";
    if (const auto* card = std::get_if<MsgGoCard>(&e.message))
        return who + " lays " + std::to_string(card->suit) + std::to_string(card->rank);
    return who + (std::holds_alternative<MsgRoll>(e.message) ? " rolls" : " names the next");
}

std::vector<std::string> Described(const std::vector<CWatchSync::Entry>& entries) {
    std::vector<std::string> all;
    for (const CWatchSync::Entry& e : entries)
        all.push_back(Described(e));
    return all;
}

// The moves come before the tables that hold them, and C's roll, the last move of the last
// table, only after it: it is in the table, and taking it again would charge him twice. The
// turn C names after it is the next mover's, and A's next move, which came early, is not in
// the table.
TEST(WatchSyncTest, TheTableHoldsTheMovesThatCameBeforeItAndAfterItTheRestIsTakenOnce) {
    const std::vector<MsgDataNewPlayers> tables = Tables();
    CWatchSync sync;
    for (std::size_t k = 0; k + 1 < kMoves.size(); ++k)
        for (const CWatchSync::Entry& e : Sent(kMoves[k]))
            sync.OnMove(e.message, e.sender);
    sync.OnMove(MsgRoll{}, kPlayerA);
    for (std::size_t k = 0; k < tables.size(); ++k) {
        sync.OnTable(tables[k]);
        // B's moves count is pinned only by his card, which the fifth table shows laid, and the
        // one before not.
        if (k < 5) {
            EXPECT_FALSE(sync.Take()) << "table " << k;
        }
    }
    const std::optional<CWatchSync::Place> place = sync.Take();
    ASSERT_TRUE(place);
    EXPECT_EQ(place->lastMover, kPlayerC);
    EXPECT_EQ(place->table.players[2].numberRoll, 5);
    EXPECT_EQ(Described(place->newer), (std::vector<std::string>{"A rolls"}));
    EXPECT_FALSE(sync.Take());
    EXPECT_TRUE(sync.IsOld(MsgRoll{}, kPlayerC));
    EXPECT_FALSE(sync.IsOld(MsgGoPlayer{kPlayerA}, kPlayerC));
    EXPECT_FALSE(sync.IsOld(MsgGoPlayer{kPlayerB}, kPlayerA));
}

// Which of the host's tables came, all the moves having come first. The last mover is known
// from two tables a single move apart, as the one whom every move since has passed the turn
// to; a player's moves, from a table without a card of his and one with it.
TEST(WatchSyncTest, TheLastMoverAndEachPlayersMovesComeFromTablesThatTellThem) {
    struct Case {
        std::vector<std::size_t> tables;
        std::optional<PlayerId> lastMover;
    };
    const Case cases[] = {
        {{0, 1, 2, 3, 4, 5, 6}, kPlayerC},
        // Each two moves apart.
        {{0, 2, 4, 6}, std::nullopt},
        {{0, 1, 3, 6}, kPlayerC},
        {{2, 3, 4, 5}, kPlayerB},
        // Every one shows C's only card laid: his roll after it may be in them or not.
        {{3, 4, 5}, std::nullopt},
    };
    const std::vector<MsgDataNewPlayers> tables = Tables();
    for (const Case& c : cases) {
        CWatchSync sync;
        for (const Move& m : kMoves)
            for (const CWatchSync::Entry& e : Sent(m))
                sync.OnMove(e.message, e.sender);
        for (std::size_t k : c.tables)
            sync.OnTable(tables[k]);
        const std::optional<CWatchSync::Place> place = sync.Take();
        ASSERT_EQ(place.has_value(), c.lastMover.has_value()) << c.tables.back();
        if (place) {
            EXPECT_EQ(place->lastMover, *c.lastMover) << c.tables.back();
        }
    }
}

// A game that does not go as the rules say is not followed: the watcher waits for the next.
TEST(WatchSyncTest, AGameThatDoesNotFitTheRulesGivesNoPlace) {
    const std::vector<MsgDataNewPlayers> tables = Tables();
    struct Case {
        const char* what;
        std::function<void(CWatchSync&)> fault;
    };
    const Case cases[] = {
        {"a card of another's", [](CWatchSync& s) { s.OnMove(CardOf(kPlayerC, 4), kPlayerC); }},
        {"a card laid twice", [](CWatchSync& s) { s.OnMove(CardOf(kPlayerA, 0), kPlayerA); }},
        {"a table that takes a move back", [&](CWatchSync& s) { s.OnTable(tables[5]); }},
        {"a game over",
         [](CWatchSync& s) {
             Game over = After(kMoves.size());
             for (int k = 0; k < kCards; k += 3)
                 over.Lay(kPlayerA, k / 9 + 1, k % 9 + 1);
             s.OnTable(over.table);
         }},
    };
    for (const Case& c : cases) {
        CWatchSync sync;
        for (const Move& m : kMoves)
            for (const CWatchSync::Entry& e : Sent(m))
                sync.OnMove(e.message, e.sender);
        for (const MsgDataNewPlayers& t : tables)
            sync.OnTable(t);
        c.fault(sync);
        EXPECT_FALSE(sync.Take()) << c.what;
    }
}

} // namespace
