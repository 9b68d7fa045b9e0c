// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvel/dialogs/Ranking.h"

#include <algorithm>
#include <array>

namespace {

constexpr int kMaxSeats = 4;
const std::array<const char*, kMaxSeats> kPlaces = {"первое", "второе", "третье", "четвертое"};

bool Better(const StatisticsRow& a, const StatisticsRow& b) {
    if (a.money != b.money)
        return a.money > b.money;
    if (a.victories != b.victories)
        return a.victories > b.victories;
    return a.rolls < b.rolls;
}

bool SameStanding(const StatisticsRow& a, const StatisticsRow& b) {
    return a.money == b.money && a.victories == b.victories && a.rolls == b.rolls;
}

} // namespace

std::vector<StatisticsRow> RankPlayers(const CPlayer* players, int count) {
    count = players ? std::clamp(count, 0, kMaxSeats) : 0;
    std::vector<StatisticsRow> rows;
    for (int i = 0; i < count; ++i) {
        const CPlayer& p = players[i];
        rows.push_back({p.GetName(), "", p.GetNumberVictory(), p.GetNumberRoll(), p.GetMoney()});
    }
    std::stable_sort(rows.begin(), rows.end(), Better);
    std::size_t group = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i > 0 && !SameStanding(rows[i], rows[i - 1]))
            ++group;
        rows[i].place = kPlaces[std::min(group, kPlaces.size() - 1)];
    }
    return rows;
}
