// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvel/dialogs/BoxAnswer.h"

#include "platform/core/MessageLoop.h"

#include <utility>

CBoxAnswer::~CBoxAnswer() {
    if (waiting_)
        *waiting_ = nullptr;
}

bool CBoxAnswer::await_suspend(CStep::Handle step) {
    platform::MessageLoop* loop = step.promise().loop;
    if (!loop) {
        answer_ = box_.DoModal(request_);
        return false;
    }
    waiting_ = std::make_shared<std::coroutine_handle<>>(step);
    // The answer may come on any thread, or at once from here: the step goes on from the loop.
    box_.Ask(request_, [loop, waiting = waiting_, &answer = answer_](int result) {
        loop->PostTask([waiting, &answer, result] {
            if (const std::coroutine_handle<> resumed = std::exchange(*waiting, nullptr)) {
                answer = result;
                resumed.resume();
            }
        });
    });
    return true;
}
