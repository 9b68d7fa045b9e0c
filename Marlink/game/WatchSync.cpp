// SPDX-License-Identifier: GPL-3.0-or-later
#include "Marlink/game/WatchSync.h"

#include "tarvel/cards/Card.h"

#include <algorithm>
#include <limits>
#include <variant>

using namespace gamemsg;

namespace {

// A watcher logs at most a game's worth; a sender who floods him is not followed.
constexpr std::size_t kMaxTables = 256;
// An entry beyond this sets failed instead of being dropped alone, since the counts need an
// unbroken log.
constexpr std::size_t kMaxLogged = 512;

// Suits 1 to 4 and ranks 1 to 9 give 0 to 35: suit 2, rank 3 is 9 + 3 - 1 = 11. Anything else
// gives -1, which must be tested before it is used as an index.
int CardIndex(int suit, int rank) {
    return suit >= 1 && suit <= 4 && rank >= 1 && rank <= 9 ? (suit - 1) * 9 + rank - 1 : -1;
}

bool IsMove(const GameMessage& m) {
    return std::holds_alternative<MsgGoCard>(m) || std::holds_alternative<MsgRoll>(m);
}

} // namespace

void CWatchSync::Reset() {
    *this = CWatchSync();
}

CWatchSync::Facts CWatchSync::FactsOf(const MsgDataNewPlayers& m) {
    Facts facts;
    facts.gameNumber = m.gameNumber;
    for (const CDataPlayer& p : m.players)
        if (p.flag == 1 && p.playerId != 0) {
            facts.party.push_back(p.playerId);
            // The count starts with the rolls, and the loop over the cards adds one for each card
            // laid: 2 rolls and 3 cards on the table make 5.
            facts.moves[p.playerId] = p.numberRoll;
        }
    std::map<PlayerId, int> inHand;
    for (const CardRecord& c : m.cards) {
        const int at = CardIndex(c.suit, c.rank);
        if (at < 0)
            continue;
        facts.owner[static_cast<std::size_t>(at)] = c.ownerId;
        if (c.state == CCard::kOnTable) {
            facts.laid.set(static_cast<std::size_t>(at));
            // Looked up with find, as [] would add an owner outside the party to the map.
            if (const auto mover = facts.moves.find(c.ownerId); mover != facts.moves.end())
                ++mover->second;
        } else if (c.state == CCard::kInHand) {
            ++inHand[c.ownerId];
        }
    }
    // A player without a card in hand has no entry yet, and [] makes one of 0, so he counts as out
    // of cards.
    facts.over = std::ranges::any_of(facts.party, [&](PlayerId id) { return inHand[id] == 0; });
    return facts;
}

// The host's tables of one game follow one another: the same party, nothing taken back.
bool CWatchSync::Fits(const Facts& next) const {
    if (next.party.empty())
        return false;
    if (tables.empty())
        return true;
    const Facts& before = tables.back();
    // The party is compared before the counts, so that at() below finds each id in both tables.
    // The last test looks for a card that was laid before and is not now.
    if (next.gameNumber != before.gameNumber || next.party != before.party ||
        next.owner != before.owner || (before.laid & ~next.laid).any())
        return false;
    return std::ranges::all_of(
        next.party, [&](PlayerId id) { return next.moves.at(id) >= before.moves.at(id); });
}

void CWatchSync::OnTable(const MsgDataNewPlayers& m) {
    if (taken || failed)
        return;
    Facts facts = FactsOf(m);
    // A table that does not fit ends the following for good; only Reset clears failed.
    if (tables.size() == kMaxTables || !Fits(facts)) {
        failed = true;
        return;
    }
    tables.push_back(std::move(facts));
    latest = m;
}

void CWatchSync::OnMove(const GameMessage& m, PlayerId sender) {
    if (taken || failed || (!IsMove(m) && !std::holds_alternative<MsgGoPlayer>(m)))
        return;
    // A turn keeps the count of moves before it and a move includes itself: a card, a turn and a
    // roll from one sender get 1, 1 and 2.
    Logged logged{{m, sender}, received[sender], -1};
    if (IsMove(m))
        logged.moves = ++received[sender];
    if (const auto* card = std::get_if<MsgGoCard>(&m)) {
        logged.card = CardIndex(card->suit, card->rank);
        // A card is laid once in a game.
        const bool again = std::ranges::any_of(log, [&](const Logged& l) {
            return l.entry.sender == sender && l.card == logged.card;
        });
        if (logged.card < 0 || again)
            failed = true;
    }
    if (log.size() == kMaxLogged)
        failed = true;
    if (!failed)
        log.push_back(std::move(logged));
}

// The number x sought makes a logged move the player's move x + l.moves of the game. If his second
// move here is a card that is in hand in a table counting 6 and laid in one counting 7, low is 6 -
// 2 + 1 = 5 and high is 7 - 2 = 5, so x is 5. Without such a card the bounds stay apart and there
// is no number yet. The tables must not be empty.
std::optional<long long> CWatchSync::MovesBefore(PlayerId id) {
    long long low = std::numeric_limits<long long>::min();
    long long high = std::numeric_limits<long long>::max();
    for (const Logged& l : log) {
        if (l.entry.sender != id || l.card < 0)
            continue;
        const auto card = static_cast<std::size_t>(l.card);
        // Fits holds the owners equal in all tables, so the last one speaks for each of them.
        if (tables.back().owner[card] != id) {
            failed = true;
            return std::nullopt;
        }
        for (const Facts& t : tables) {
            const long long count = t.moves.at(id);
            if (t.laid.test(card))
                high = std::min(high, count - l.moves);
            else
                low = std::max(low, count - l.moves + 1);
        }
    }
    // Bounds that cross are moves no table could hold; they never meet.
    return low == high ? std::optional<long long>(low) : std::nullopt;
}

std::optional<PlayerId> CWatchSync::LastMover() const {
    const Facts& now = tables.back();
    const auto movesBetween = [&](const Facts& from, const Facts& to) {
        long long total = 0;
        for (PlayerId id : now.party)
            total += to.moves.at(id) - from.moves.at(id);
        return total;
    };
    // The newest pair is tried first. A single table gives no pair, and an empty list would wrap
    // the index, so Take tests for that beforehand.
    for (std::size_t at = tables.size() - 1; at >= 1; --at) {
        if (movesBetween(tables[at - 1], tables[at]) != 1)
            continue;
        const auto mover = std::ranges::find_if(now.party, [&](PlayerId id) {
            return tables[at].moves.at(id) > tables[at - 1].moves.at(id);
        });
        const long long from = mover - now.party.begin();
        const auto players = static_cast<long long>(now.party.size());
        // In a party of 3, when the player at place 2 made the single move and 2 more moves
        // followed, (2 + 2) % 3 = 1: the player at place 1 moved last.
        return now
            .party[static_cast<std::size_t>((from + movesBetween(tables[at], now)) % players)];
    }
    return std::nullopt;
}

std::optional<CWatchSync::Place> CWatchSync::Take() {
    if (taken || failed || tables.empty())
        return std::nullopt;
    const Facts& now = tables.back();
    // A game over is followed no more: the next one is, from its start.
    if (now.over) {
        failed = true;
        return std::nullopt;
    }
    std::map<PlayerId, long long> inTable;
    for (PlayerId id : now.party) {
        // No number yet is not a failure: the log and tables stay, and a later call may succeed
        // with more of them.
        const std::optional<long long> before = MovesBefore(id);
        // A table older than moves that came first holds less than they need.
        if (!before || now.moves.at(id) < *before)
            return std::nullopt;
        // With 7 moves in the table and 5 before the first that came, 2 are in it: his logged
        // moves 1 and 2 are old, the third is newer.
        inTable[id] = now.moves.at(id) - *before;
    }
    const std::optional<PlayerId> last = LastMover();
    if (!last)
        return std::nullopt;
    Place place{*latest, *last, {}};
    // The turn each player named after his last move in the table: the last mover's names the
    // next mover, the others' a turn long past.
    std::map<PlayerId, bool> named;
    for (const Logged& l : log) {
        const PlayerId sender = l.entry.sender;
        const auto held = inTable.find(sender);
        if (held == inTable.end())
            continue;
        const bool move = IsMove(l.entry.message);
        if (!move && l.moves == held->second)
            named[sender] = true;
        // A turn with the same count as the table follows the sender's last move in it. Only the
        // last mover's still says who is next, so only his is passed on.
        if (l.moves > held->second || (!move && l.moves == held->second && sender == *last))
            place.newer.push_back(l.entry);
    }
    // A table holding 4 of his moves when 3 have come leaves 1 for IsOld to drop. The turn after
    // it is awaited too, unless the log has it already or he is the last mover, whose turn must
    // get through.
    for (const auto& [id, count] : inTable)
        old[id] = {std::max(0LL, count - received[id]), id != *last && !named[id]};
    taken = true;
    log.clear();
    tables.clear();
    return place;
}

bool CWatchSync::IsOld(const GameMessage& m, PlayerId sender) {
    if (!IsMove(m) && !std::holds_alternative<MsgGoPlayer>(m))
        return false;
    const auto left = old.find(sender);
    if (left == old.end())
        return false;
    Old& o = left->second;
    // While moves are outstanding, turns between them are dropped as well but do not lower the
    // count.
    if (o.moves > 0) {
        o.moves -= IsMove(m) ? 1 : 0;
        return true;
    }
    // The flag covers one message. With 1 move left and the flag set, a roll is dropped, then the
    // turn after it, and the next turn passes; a move in place of that turn passes and clears the
    // flag too.
    const bool pastTurn = o.turn && !IsMove(m);
    o.turn = false;
    return pastTurn;
}
