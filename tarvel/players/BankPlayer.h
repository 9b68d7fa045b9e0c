// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tarvel/players/Finance.h"
#include "tarvel/resources/ResourceIds.h"

// The money stack under a player's name: coins and bags that grow with the money. Only
// multiples of 10 from 10 to 1200 have a stack; any other amount shows nothing.
class CBankPlayer : public CFinance {
public:
    static constexpr platform::Size kStackSize{68, 60};

    CBankPlayer() : CFinance(kStackSize) {}

    // A hidden child of parent, 68 x 60 at (0, 0), with no picture and no shape yet.
    // Non-zero when the window was made.
    int InitBankPlayer(platform::Wnd* parent);
    // Shows the stack of that amount; the amount label is left as it is.
    void SetMoney(const int& money);

    // The picture and shape of an amount: those of its range, or kNoMoney.
    static MoneyStackArt ArtFor(int money);

    void OnPaint(platform::DC& dc) override { DrawPicture(dc); }
};
