// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the cards of one pack share: the count of their moves and turns running, the switch
// that hurries them all to their end, and their sounds. Each table has its own, so that
// stopping one table's cards leaves another's running.

struct CCardAnimations {
    int staticCountProcess = 0;
    bool staticStopProcess = false;
    bool staticSound = true;
};
