// SPDX-License-Identifier: GPL-3.0-or-later
// The coin's flights between a seat and the bank, steps that a game step runs or awaits.
#include "tarvel/table/Decoration.h"

namespace {

// The coin's corner from a seat's anchor: on the money stack, above the name and in between.
constexpr int kCoinLeft = -11;
constexpr int kOnStack = 33;
constexpr int kAboveName = -25;
constexpr int kOnName = -5;
constexpr int kOnMoney = 10;
// The coin's corner on the bank, from the bottom-left corner of the view.
constexpr int kBankCoinX = 32;
constexpr int kBankCoinRise = 64;

} // namespace

CStep CDecoration::CoinToBank(int seat) {
    if (seat < 1 || seat > kMaxPlayers)
        co_return;
    const platform::Point p = Player(seat).GetPos();
    const int x = p.x + kCoinLeft;
    const int bankY = clientHeight - kBankCoinRise;
    coin.RotateMoney();
    coin.SetMoneyPos(x, p.y + kOnStack);
    coin.ShowWindow(true);
    co_await coin.Fly(x, p.y + kOnStack);
    co_await coin.Fly(x, p.y + kAboveName);
    coin.StopRotate();
    co_await coin.Fly(kBankCoinX, bankY);
    co_await coin.FlyAndLand(kBankCoinX, bankY);
    coin.ShowWindow(false);
    bank.BankGameAnim();
}

CStep CDecoration::CoinToPlayer(int seat) {
    if (seat < 1 || seat > kMaxPlayers)
        co_return;
    const platform::Point p = Player(seat).GetPos();
    const int x = p.x + kCoinLeft;
    const int bankY = clientHeight - kBankCoinRise;
    bank.BankGameAnim();
    coin.SetMoneyPos(kBankCoinX, bankY);
    coin.ShowWindow(true);
    co_await coin.Fly(kBankCoinX, bankY);
    co_await coin.Fly(x, p.y + kOnName);
    coin.RotateMoney();
    co_await coin.Fly(x, p.y + kOnMoney);
    co_await coin.FlyAndLand(x, p.y + kOnStack);
    coin.StopRotate();
    coin.ShowWindow(false);
}
