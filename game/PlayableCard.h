// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// One entry of a player's list of playable cards: 3 bytes, packed, in this order.
#pragma pack(push, 1)
struct PlayableCard {
    std::int8_t suit;
    std::int8_t rank;
    std::int8_t weight;
};
#pragma pack(pop)

static_assert(sizeof(PlayableCard) == 3);
