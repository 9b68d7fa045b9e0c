// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <functional>

// The pacing of the table in one place: how many steps every animation takes and how long
// each step waits. An animation run on a worker blocks it for these waits; one run on a
// message loop has that loop's timers resume it instead (tarvel/Step.h).
//
// Every wait goes through Wait() or TimerMs(), so that the pace can be set in one place: the
// programs keep the pace of 1 (the times below); a test sets a smaller one, down to 0 (no
// wait at all), and sees the same flow in a fraction of the time. A test that needs an
// animation to be still running at some moment holds it with a wait hook.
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

// The statistics come up this long after the last payout of a party.
constexpr milliseconds kPartyOverPause{500};

// A closing program looks this often whether its animations have stopped.
constexpr milliseconds kCloseTick{100};

// The pace: 1 by default, 0 for no waits; negative values are taken as 0.
void SetPace(double pace);

// Called with the unpaced duration before every wait, on the waiting thread; a test blocks
// in it to hold an animation where it is. An empty hook removes it.
using WaitHook = std::function<void(milliseconds)>;
void SetWaitHook(WaitHook hook);

// A pause on a message loop is held, without blocking the loop, while this hook, asked on the
// loop's thread at its start and again every kHoldLook, says true; a test holds an animation
// on the loop with it as a wait hook holds one on a worker. An empty hook removes it.
using HoldHook = std::function<bool()>;
void SetHoldHook(HoldHook hook);
bool IsHeld();
constexpr milliseconds kHoldLook{1};

// Blocks the calling thread for d at the current pace: RunWaitHook, then Paced(d).
void Wait(milliseconds d);
// What Wait does before it waits, for a pause that does not block: calls the hook with d.
void RunWaitHook(milliseconds d);
// d at the current pace (0 at pace 0).
std::chrono::nanoseconds Paced(milliseconds d);
// A window timer's period for d at the current pace, in whole milliseconds (0 at pace 0).
unsigned TimerMs(milliseconds d);

} // namespace timing
