// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the seed corpus of the game view's fuzz target (FuzzInput.h): each message type once
// from a sender that may send it at the target's point of the game and once from one that may
// not, and a few honest runs of moves from there. At that point the host (seat 2) has opened
// with the nine of suit 4 of a deal in face order and it is the view's turn; the view holds
// the eight and ten of suit 4 and the nines of suits 1 and 3. Usage: ViewSeedCorpus FOLDER
#include "FuzzInput.h"
#include "Marlink/net/GameMessage.h"
#include "tests/marlink/PinnedGame.h"

#include <cstdio>
#include <fstream>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace gamemsg;
using namespace marlinkfuzz;
using namespace marlinktest;
using Record = std::pair<Sender, GameMessage>;

Players Seated(std::uint8_t ownFlag) {
    return {PartyRecord(kHostId, "Host", 90), PartyRecord(kSelfId, "Self", 90, ownFlag),
            PartyRecord(kWatcherId, "Watcher", 90, 0), CDataPlayer()};
}

// The game as the host sees it: its own cards at even pack indices, the view's at odd ones,
// the nine of suit 4 on the table.
MsgDataNewPlayers RunningGame() {
    MsgDataNewPlayers m{Seated(1), 1, 20, {}};
    const MsgDistrCards deal = FaceOrderDeal(kHostId);
    for (std::size_t k = 0; k < kCards; ++k) {
        const bool nine4 = deal.suits[k] == 4 && deal.ranks[k] == 4;
        m.cards[k] = {k % 2 == 0 ? kHostId : kSelfId, deal.suits[k], deal.ranks[k],
                      static_cast<std::uint8_t>(nine4 ? 11 : 12)};
    }
    return m;
}

// A deal from the host for three seats, the watcher's one empty: the host gets the four nines,
// the view none of the cards it could lay beside the nine of suit 4.
MsgDistrCards DealWithoutAMove() {
    using Hand = std::vector<std::pair<int, int>>;
    Hand view, nines, rest;
    for (int suit = 1; suit <= 4; ++suit)
        for (int rank = 1; rank <= 9; ++rank) {
            const bool layable = rank == 4 || (suit == 4 && (rank == 3 || rank == 5));
            (rank == 4                      ? nines
             : !layable && view.size() < 12 ? view
                                            : rest)
                .emplace_back(suit, rank);
        }
    Hand host = nines;
    host.insert(host.end(), rest.begin(), rest.begin() + 8);
    const Hand third(rest.begin() + 8, rest.end());
    // The dealer's seat gets pack index 0, the watcher's seat 1, the view 2, and so on.
    MsgDistrCards deal{kHostId, {}, {}};
    for (std::size_t k = 0; k < kCards; ++k) {
        const Hand& hand = k % 3 == 0 ? host : k % 3 == 1 ? third : view;
        const auto [suit, rank] = hand.at(k / 3);
        deal.suits[k] = static_cast<std::int8_t>(suit);
        deal.ranks[k] = static_cast<std::int8_t>(rank);
    }
    return deal;
}

void Write(const std::string& folder, const std::string& name, const std::vector<Record>& run) {
    std::vector<std::uint8_t> input;
    for (const auto& [sender, message] : run)
        AppendRecord(input, sender, Build(message));
    std::ofstream(folder + "/" + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(input.data()), static_cast<long>(input.size()));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    // Each type: (a sender that may send it now, one that may not).
    const std::vector<std::pair<Record, Record>> types{
        {{kHost, MsgQueryReady{{0, kHostId}}}, {kStranger, MsgQueryReady{{0, kStrangerId}}}},
        {{kHost, MsgReady{{1, kSelfId}}}, {kNobody, MsgReady{{1, kSelfId}}}},
        {{kHost, MsgInitPlayers{{Seated(1)}}}, {kWatcher, MsgInitPlayers{{Seated(1)}}}},
        {{kHost, MsgInitNewPlayers{{Seated(1)}}}, {kSelf, MsgInitNewPlayers{{Seated(1)}}}},
        {{kHost, RunningGame()}, {kWatcher, RunningGame()}},
        {{kSelf, MsgReInitPlayers{}}, {kWatcher, MsgReInitPlayers{}}},
        {{kHost, MsgNewParty{200}}, {kWatcher, MsgNewParty{300}}},
        {{kHost, MsgNextGame{}}, {kStranger, MsgNextGame{}}},
        {{kHost, FaceOrderDeal(kHostId)}, {kWatcher, FaceOrderDeal(kHostId)}},
        {{kHost, MsgGoPlayer{kSelfId}}, {kWatcher, MsgGoPlayer{kHostId}}},
        {{kSelf, MsgGoCard{kSelfId, 4, 3}}, {kHost, MsgGoCard{kHostId, 4, 2}}},
        {{kHost, MsgRoll{}}, {kSelf, MsgRoll{}}},
        {{kWatcher, MsgPlayersChat{kWatcherId, "Привет"}}, {kStranger, MsgPlayersChat{0, "?"}}},
        {{kHost, MsgStopProcess{}}, {kNobody, MsgStopProcess{}}},
    };
    for (const auto& [right, wrong] : types) {
        const std::string code = std::to_string(CodeOf(right.second));
        Write(folder, "view-" + code + "-right", {right});
        Write(folder, "view-" + code + "-wrong", {wrong});
    }
    // The other cards the view may lay, and a few turns of honest play.
    Write(folder, "view-cards",
          {{kSelf, MsgGoCard{kSelfId, 4, 5}},
           {kSelf, MsgGoCard{kSelfId, 1, 4}},
           {kSelf, MsgGoCard{kSelfId, 3, 4}}});
    Write(folder, "view-turns",
          {{kSelf, MsgGoCard{kSelfId, 4, 3}},
           {kSelf, MsgGoPlayer{kHostId}},
           {kHost, MsgGoCard{kHostId, 4, 2}},
           {kHost, MsgGoPlayer{kSelfId}},
           {kSelf, MsgGoCard{kSelfId, 4, 5}},
           {kSelf, MsgGoPlayer{kHostId}}});
    // The view made a watcher by the host's list, then brought up to date.
    Write(folder, "view-watching", {{kHost, MsgInitPlayers{{Seated(0)}}}, {kHost, RunningGame()}});
    // The winner of a game starts the next one, which the host deals.
    Write(folder, "view-next-game",
          {{kHost, MsgNextGame{}}, {kHost, FaceOrderDeal(kHostId)}, {kHost, MsgGoPlayer{kHostId}}});
    // The view rolls with its money and its count of rolls at the limits of an int.
    Players limits = Seated(1);
    limits[1].money = std::numeric_limits<std::int32_t>::min() + 5;
    limits[1].numberRoll = std::numeric_limits<std::int32_t>::max();
    limits[2] = CDataPlayer();
    Write(folder, "view-roll-at-limits",
          {{kHost, MsgInitPlayers{{limits}}},
           {kHost, DealWithoutAMove()},
           {kHost, MsgGoPlayer{kHostId}},
           {kHost, MsgGoCard{kHostId, 4, 4}},
           {kHost, MsgGoPlayer{kSelfId}},
           {kSelf, MsgRoll{}}});
    return 0;
}
