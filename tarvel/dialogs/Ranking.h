// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tarvel/players/Player.h"

#include <string>
#include <vector>

// One line of the party's standings, best first.
struct StatisticsRow {
    std::string name;
    std::string place; // "первое" .. "четвертое"
    int victories = 0;
    int rolls = 0;
    int money = 0;

    bool operator==(const StatisticsRow&) const = default;
};

// Ranks the first `count` players of `players` (seat 1 first): more money first, then more
// games won, then fewer rolls; players equal in all three keep their seat order and share a
// place, and a tie does not skip the next place. `count` is clamped to 0..4, the seats a
// table has; a null array gives no rows.
std::vector<StatisticsRow> RankPlayers(const CPlayer* players, int count);
