// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/artwork/table/MoneyStack.h"

#include "tools/artwork/table/Bag.h"
#include "tools/artwork/table/Canvas.h"
#include "tools/artwork/table/Coin.h"

#include <algorithm>
#include <vector>

namespace tableart {

namespace {

constexpr int kCoinsPerStack = 10;
constexpr int kCoinsOnly = 400;

// Above 400 the bags come in front of the coins, one by one, until the largest amounts are
// bags alone, larger ones; each amount a little more than the one before.
struct Step {
    int amount;
    Pile pile;
};
constexpr Step kBagSteps[] = {
    {420, {1, 34}}, {460, {1, 38}},  {500, {1, 40}},  {540, {2, 34}},  {580, {2, 38}},
    {620, {2, 40}}, {660, {3, 34}},  {700, {3, 38}},  {740, {3, 40}},  {790, {4, 38}},
    {800, {4, 40}}, {820, {5, 32}},  {860, {5, 35}},  {900, {5, 38}},  {940, {5, 40}},
    {980, {6, 32}}, {1020, {6, 35}}, {1060, {6, 38}}, {1130, {6, 40}}, {1190, {7, 0}},
    {1200, {8, 0}},
};

enum class Kind { Stack, Bag };

struct Item {
    Kind kind;
    QPointF base;
    int coins;
};

// Where the bags stand for each number of them: a front row, then a row behind it, then on
// top; the piles of bags alone are of larger bags, so that they outgrow the piles before.
struct Bags {
    qreal size;
    std::vector<QPointF> places;
};
const Bags kBagPiles[] = {
    {1.0, {{34, 59}}},
    {1.0, {{22, 59}, {46, 59}}},
    {1.0, {{13, 59}, {34, 59}, {55, 59}}},
    {1.0, {{34, 48}, {13, 59}, {34, 59}, {55, 59}}},
    {1.0, {{22, 48}, {46, 48}, {13, 59}, {34, 59}, {55, 59}}},
    {1.0, {{13, 48}, {34, 48}, {55, 48}, {13, 59}, {34, 59}, {55, 59}}},
    {1.2, {{34, 34}, {15, 46}, {53, 46}, {15, 59.5}, {34, 59.5}, {53, 59.5}, {34, 48}}},
    {1.2, {{23, 35}, {45, 35}, {15, 46}, {53, 46}, {15, 59.5}, {34, 59.5}, {53, 59.5}, {34, 48}}},
};

std::vector<int> Stacks(int coins) {
    std::vector<int> stacks(coins / kCoinsPerStack, kCoinsPerStack);
    if (coins % kCoinsPerStack != 0) {
        stacks.push_back(coins % kCoinsPerStack);
    }
    return stacks;
}

// Stacks side by side, every other one a step further back; the last, the partly built one,
// always in front.
void PlaceStacks(std::vector<Item>& items, const std::vector<int>& stacks) {
    const int count = int(stacks.size());
    for (int i = 0; i < count; ++i) {
        const bool back = (i + count) % 2 == 0;
        const qreal x = 34 + (i - (count - 1) / 2.0) * 16;
        items.push_back({Kind::Stack, {x, back ? 53 : 58.5}, stacks[i]});
    }
}

// Behind bags the coins stand in a row of four places, the outer ones filled first, so that
// what the bags in the middle hide is where coins go missing.
void PlaceStacksBehind(std::vector<Item>& items, const std::vector<int>& stacks) {
    constexpr QPointF kPlaces[] = {{10, 41.5}, {58, 47}, {26, 47}, {42, 41.5}};
    for (std::size_t i = 0; i < stacks.size() && i < std::size(kPlaces); ++i) {
        items.push_back({Kind::Stack, kPlaces[i], stacks[i]});
    }
}

std::vector<Item> Layout(const Pile& pile) {
    std::vector<Item> items;
    if (pile.bags == 0) {
        PlaceStacks(items, Stacks(pile.coins));
    } else {
        PlaceStacksBehind(items, Stacks(pile.coins));
    }
    if (pile.bags > 0) {
        for (const QPointF& place : kBagPiles[pile.bags - 1].places) {
            items.push_back({Kind::Bag, place, 0});
        }
    }
    std::stable_sort(items.begin(), items.end(),
                     [](const Item& a, const Item& b) { return a.base.y() < b.base.y(); });
    return items;
}

} // namespace

Pile PileFor(int amount) {
    if (amount <= kCoinsOnly) {
        return {0, std::max(0, amount / kCoinsPerStack)};
    }
    const auto step = std::find_if(std::begin(kBagSteps), std::end(kBagSteps),
                                   [&](const Step& s) { return s.amount >= amount; });
    return step == std::end(kBagSteps) ? Pile{0, 0} : step->pile;
}

QImage DrawMoneyStack(const Pile& pile, int scale) {
    QImage image = NewImage(QSize(kMoneyStackWidth, kMoneyStackHeight), scale);
    QPainter painter;
    Begin(painter, image, scale);
    const qreal bagSize = pile.bags > 0 ? kBagPiles[pile.bags - 1].size : 1.0;
    unsigned seed = 1;
    for (const Item& item : Layout(pile)) {
        if (item.kind == Kind::Stack) {
            DrawCoinStack(painter, item.base, item.coins, seed++);
        } else {
            DrawBag(painter, item.base, bagSize, seed++);
        }
    }
    return image;
}

} // namespace tableart
