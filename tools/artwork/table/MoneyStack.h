// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

// The money stack under a player's name: coin stacks, then coins and bags, then bags only.
namespace tableart {

constexpr int kMoneyStackWidth = 68;
constexpr int kMoneyStackHeight = 60;

// What a pile shows: money bags, and coins in stacks of ten.
struct Pile {
    int bags;
    int coins;
};

// The pile of the highest amount a picture stands for; nothing for 0.
Pile PileFor(int amount);

// The picture of `pile` at `scale`, transparent around the coins and bags.
QImage DrawMoneyStack(const Pile& pile, int scale);

} // namespace tableart
