// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>

// What the cards of one pack share: the count of their moves and turns running, the switch
// that hurries them all to their end, and their sounds. Each table has its own, so that
// stopping one table's cards leaves another's running.
//
// The animating step raises and lowers the count and reads the switches at every step, while
// the view's thread reads the count and sets the switches.
struct CCardAnimations {
    std::atomic<int> staticCountProcess{0};
    std::atomic<bool> staticStopProcess{false};
    std::atomic<bool> staticSound{true};
};
