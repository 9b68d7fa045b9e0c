// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target for the game-message handler of a real view in the middle of a game. The
// view is a client at a table of two, in a real session on 127.0.0.1 with a bare host and a
// third player who watches; before every input it is brought to the same point of a pinned
// game (the host has opened with the nine of suit 4 and named the view). Each input is a list
// of messages with their senders, handed to the view one at a time as the session hands them
// over. Nothing may crash or read out of bounds, and after every message, once its steps have
// ended, the table still holds the 36 cards once each, and its money has moved only as the
// rules move it.
//
// An input is a run of records: a sender byte, a size (2 bytes, little-endian) and that many
// message bytes, or what is left. The sender byte picks, modulo 5: the host, the view itself,
// the watching player, a player the session does not know, no player.
#include "FuzzedGame.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static marlinkfuzz::FuzzedGame game;
    game.Reset();
    std::span<const std::uint8_t> input(data, size);
    while (input.size() >= 3) {
        const std::uint8_t sender = input[0];
        const std::size_t length =
            std::min<std::size_t>(input[1] | input[2] << 8, input.size() - 3);
        game.Receive(sender, input.subspan(3, length));
        input = input.subspan(3 + length);
    }
    return 0;
}
