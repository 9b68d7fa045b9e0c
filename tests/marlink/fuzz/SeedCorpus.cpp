// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the seed corpus of the game messages' fuzzer with the messages' own builder: one
// message of each type, each also cut short by a byte. Usage: SeedCorpus FOLDER
#include "Marlink/net/GameMessage.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace gamemsg;
using Bytes = std::vector<std::uint8_t>;

Players SomePlayers() {
    Players players{};
    const char* names[] = {"\xC0\xED\xFF", "Bob", "\xC2\xE8\xEA\xE0"};
    for (std::size_t i = 0; i < 3; ++i) {
        std::strcpy(players[i].name, names[i]);
        players[i].playerId = static_cast<PlayerId>(i + 1);
        players[i].money = 100 - 10 * static_cast<int>(i);
        players[i].flag = 1;
    }
    return players;
}

MsgDistrCards SomeDeal() {
    MsgDistrCards m{2, {}, {}};
    for (int i = 0; i < kCards; ++i) {
        m.suits[static_cast<std::size_t>(i)] = static_cast<std::int8_t>(i % 4 + 1);
        m.ranks[static_cast<std::size_t>(i)] = static_cast<std::int8_t>(i / 4 + 1);
    }
    return m;
}

MsgDataNewPlayers SomeGame() {
    MsgDataNewPlayers m{SomePlayers(), 2, 30, {}};
    const MsgDistrCards deal = SomeDeal();
    for (std::size_t i = 0; i < kCards; ++i)
        m.cards[i] = {static_cast<PlayerId>(i % 4), deal.suits[i], deal.ranks[i],
                      static_cast<std::uint8_t>(10 + i % 3)};
    return m;
}

void Write(const std::string& folder, const std::string& name, const Bytes& bytes) {
    std::ofstream(folder + "/" + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::vector<GameMessage> messages{MsgQueryReady{{0, 1}},
                                            MsgReady{{0, 1}},
                                            MsgInitPlayers{{SomePlayers()}},
                                            MsgInitNewPlayers{{SomePlayers()}},
                                            SomeGame(),
                                            MsgReInitPlayers{},
                                            MsgNewParty{200},
                                            MsgNextGame{},
                                            SomeDeal(),
                                            MsgGoPlayer{3},
                                            MsgGoCard{2, 4, 4},
                                            MsgRoll{},
                                            MsgPlayersChat{1, "Привет"},
                                            MsgStopProcess{}};
    for (const GameMessage& message : messages) {
        Bytes bytes = Build(message);
        const std::string name = "message-" + std::to_string(CodeOf(message));
        Write(argv[1], name, bytes);
        bytes.pop_back();
        if (!bytes.empty())
            Write(argv[1], name + "-cut", bytes);
    }
    return 0;
}
