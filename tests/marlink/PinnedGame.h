// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Marlink/net/GameMessage.h"

#include <cstdint>
#include <cstdio>

// What the tests of one view seat and deal with: a player's record for a host's list, and the
// pack in face order, which deals the same hands on every run.
namespace marlinktest {

inline CDataPlayer PartyRecord(gamemsg::PlayerId id, const char* name, int money = 100,
                               std::uint8_t flag = 1) {
    CDataPlayer r;
    std::snprintf(r.name, sizeof r.name, "%s", name);
    r.playerId = id;
    r.money = money;
    r.flag = flag;
    return r;
}

// The first card goes to the dealer; with two at the table the dealer holds the nine of suit 4.
inline gamemsg::MsgDistrCards FaceOrderDeal(gamemsg::PlayerId dealer) {
    gamemsg::MsgDistrCards deal{dealer, {}, {}};
    for (std::size_t k = 0; k < gamemsg::kCards; ++k) {
        deal.suits[k] = static_cast<std::int8_t>(k / 9 + 1);
        deal.ranks[k] = static_cast<std::int8_t>(k % 9 + 1);
    }
    return deal;
}

} // namespace marlinktest
