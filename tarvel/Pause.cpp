// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvel/Pause.h"

#include "platform/core/MessageLoop.h"
#include "tarvel/Timing.h"

#include <utility>

CPause::~CPause() {
    if (pending_)
        *pending_ = nullptr;
}

bool CPause::await_suspend(CStep::Handle step) {
    platform::MessageLoop* loop = step.promise().loop;
    if (!loop) {
        timing::Wait(duration_);
        return false;
    }
    timing::RunWaitHook(duration_);
    pending_ = std::make_shared<std::coroutine_handle<>>(step);
    auto resume = [pending = pending_] {
        if (const std::coroutine_handle<> resumed = std::exchange(*pending, nullptr))
            resumed.resume();
    };
    if (const std::chrono::nanoseconds paced = timing::Paced(duration_); paced.count() > 0)
        loop->PostTaskAfter(paced, std::move(resume));
    else
        loop->PostTask(std::move(resume));
    return true;
}
