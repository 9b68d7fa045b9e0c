// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tarvel/Step.h"

#include <chrono>
#include <coroutine>
#include <memory>

// A step's pause of d at the pace of tarvel/Timing.h: co_await CPause(d). In a step run
// inline it is timing::Wait(d). In a step started on a loop it calls the wait hook the same
// way, on the loop's thread (so a hook that blocks there blocks the loop), waits on the loop
// while the hold hook holds it, then arms a single timer of the loop for the paced time, or at
// no pace posts the resumption to the loop's next turn, and returns to the loop.
class CPause {
public:
    explicit CPause(std::chrono::milliseconds d) : duration_(d) {}
    // A step destroyed in this pause is not resumed by the timer still armed.
    ~CPause();
    CPause(const CPause&) = delete;
    CPause& operator=(const CPause&) = delete;

    bool await_ready() const noexcept { return false; }
    // False, so that the step goes on at once, when it runs inline.
    bool await_suspend(CStep::Handle step);
    void await_resume() const noexcept {}

private:
    std::chrono::milliseconds duration_;
    // Shared with the loop's timer; emptied once the step is resumed or destroyed.
    std::shared_ptr<std::coroutine_handle<>> pending_;
};
