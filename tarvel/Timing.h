#pragma once

#include <chrono>

// The pacing of the table in one place: how many steps every animation takes and how long
// each step waits. Animations block the thread that runs them for these waits.
namespace timing {

using std::chrono::milliseconds;

// A card's glide: a normal move and a fast one, counted with the final placement.
constexpr int kMoveSteps = 8;
constexpr int kFastMoveSteps = 3;
constexpr milliseconds kMoveStepWait{8};

// A card's turn: the window narrows and widens by this many pixels on each side per step.
constexpr int kTurnStepPx = 6;
constexpr milliseconds kTurnStepWait{5};

// A label's temporary text, before the permanent one comes back.
constexpr milliseconds kTempTextShown{750};

// The flying coin: a flight of at most kCoinShortFlightPx pixels (along its longer axis)
// takes kCoinShortFlightSteps steps, a longer one kCoinLongFlightSteps, both counted with the
// final jump that covers the last two steps; each step waits kCoinStepWait.
constexpr int kCoinShortFlightPx = 70;
constexpr int kCoinShortFlightSteps = 20;
constexpr int kCoinLongFlightSteps = 8;
constexpr milliseconds kCoinStepWait{10};

// The coin's spin: six frames make one turn, each shown this long.
constexpr milliseconds kCoinFrameShown{20};

// The bank glitters this long when money goes in or out.
constexpr milliseconds kBankBlinkShown{150};

} // namespace timing
