// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvel/Pause.h"

#include "platform/core/MessageLoop.h"
#include "tarvel/Timing.h"

#include <utility>

// The posted tasks share this cell, not the pause itself: emptying it makes them find null instead
// of a handle to a destroyed coroutine.
CPause::~CPause() {
    if (pending_)
        *pending_ = nullptr;
}

namespace {

using Pending = std::shared_ptr<std::coroutine_handle<>>;

// The pause's time begins once nothing holds it; a held one looks again a moment later.
void Arm(platform::MessageLoop& loop, std::chrono::milliseconds d, const Pending& pending) {
    if (timing::IsHeld()) {
        // The task tests the cell first, so a step destroyed while held also ends the repeated
        // looking. The loop is captured by reference.
        loop.PostTaskAfter(timing::kHoldLook, [&loop, d, pending] {
            if (*pending)
                Arm(loop, d, pending);
        });
        return;
    }
    auto resume = [pending] {
        // Emptied before resuming, so the handle is used once at most.
        if (const std::coroutine_handle<> resumed = std::exchange(*pending, nullptr))
            resumed.resume();
    };
    if (const std::chrono::nanoseconds paced = timing::Paced(d); paced.count() > 0)
        loop.PostTaskAfter(paced, std::move(resume));
    else
        loop.PostTask(std::move(resume));
}

} // namespace

bool CPause::await_suspend(CStep::Handle step) {
    platform::MessageLoop* loop = step.promise().loop;
    if (!loop) {
        timing::Wait(duration_);
        return false;
    }
    timing::RunWaitHook(duration_);
    pending_ = std::make_shared<std::coroutine_handle<>>(step);
    // Arm resumes nothing itself, it only posts to the loop.
    Arm(*loop, duration_, pending_);
    return true;
}
