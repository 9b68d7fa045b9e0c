// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Marlink/net/GameMessage.h"

#include <array>
#include <bitset>
#include <cstddef>
#include <map>
#include <optional>
#include <vector>

// How a watcher who comes during a game finds his place in it. The host's tables show the
// cards and the money but neither the mover nor who moved last; the players' turns, cards and
// rolls reach the watcher each in its sender's order but in no order between senders, so a
// move that comes after a table may be in it already, and a roll does not say whether it is.
//
// Two rules of the game settle it. A player's moves in a game, his cards laid and his rolls,
// only grow, and every table counts them; the moves that came from him, counted in the order
// he sent them, run behind that count by one number of his own. A card of his that a table
// shows laid puts that number at most at the table's count less the card's place among his
// moves; one the table shows in his hand puts it at least one above. And every card and every
// roll passes the turn to the next player of the party in the host's order, so two tables in a
// row that differ by a single move tell whose move the later one ended with, and every move
// after it turns the order on by one. Once the number is known for every player of the party
// and one such pair has come, the last table says which moves that came it holds and who moved
// last in it: the watcher sits at it, and takes the rest as they come. Until then nothing is
// guessed; a game that does not fit these rules is not followed, and its end waits for the next.
class CWatchSync {
public:
    struct Entry {
        gamemsg::GameMessage message;
        gamemsg::PlayerId sender = 0;
    };
    // The table to sit at, who moved last in it, and the turns, cards and rolls that came and
    // are not in it, in the order they came.
    struct Place {
        gamemsg::MsgDataNewPlayers table;
        gamemsg::PlayerId lastMover = 0;
        std::vector<Entry> newer;
    };

    // Forgets all: a game whose place is to be found, or none.
    void Reset();
    // A table of the host's, in the order he sent them.
    void OnTable(const gamemsg::MsgDataNewPlayers& m);
    // A turn, a card or a roll, before the place is found; others are not looked at.
    void OnMove(const gamemsg::GameMessage& m, gamemsg::PlayerId sender);
    // The place, once, as soon as it is known.
    std::optional<Place> Take();
    // After the place: a turn, card or roll still on its way that its table holds already.
    bool IsOld(const gamemsg::GameMessage& m, gamemsg::PlayerId sender);

private:
    // What a table says of the game.
    struct Facts {
        std::int32_t gameNumber = 0;
        // The party's players in the host's order.
        std::vector<gamemsg::PlayerId> party;
        // Each one's cards laid and rolls.
        std::map<gamemsg::PlayerId, long long> moves;
        std::bitset<gamemsg::kCards> laid;
        std::array<gamemsg::PlayerId, gamemsg::kCards> owner{};
        // A player of the party has no card left.
        bool over = false;
    };
    struct Logged {
        Entry entry;
        // The sender's moves that came up to this one, with it when it is a move.
        long long moves = 0;
        // The card laid, or -1.
        int card = -1;
    };

    static Facts FactsOf(const gamemsg::MsgDataNewPlayers& m);
    bool Fits(const Facts& next) const;
    // How many moves of the player came before the first that came here, once the cards pin it.
    std::optional<long long> MovesBefore(gamemsg::PlayerId id);
    std::optional<gamemsg::PlayerId> LastMover() const;

    std::vector<Facts> tables;
    std::optional<gamemsg::MsgDataNewPlayers> latest;
    std::vector<Logged> log;
    std::map<gamemsg::PlayerId, long long> received;
    // After the place, what of each player's that its table holds has not come yet: moves,
    // and the turn he named after the last of them, but for the last mover's.
    struct Old {
        long long moves = 0;
        bool turn = false;
    };
    std::map<gamemsg::PlayerId, Old> old;
    bool taken = false;
    bool failed = false;
};
