// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tarvel/Step.h"
#include "tarvel/dialogs/MessageBox.h"

#include <coroutine>
#include <memory>
#include <utility>

// A step's wait for a message box: int answer = co_await CBoxAnswer(box, request). In a step
// run inline it is box.DoModal(request). In a step started on a loop the box shows without
// blocking and the step goes on at the loop's next turn after the box is answered, ended,
// replaced or closed, with the answer DoModal would give.
class CBoxAnswer {
public:
    CBoxAnswer(CMessageBox& box, CMessageBox::Request request)
        : box_(box), request_(std::move(request)) {}
    // A step destroyed while it waits is not resumed by the answer that comes later.
    ~CBoxAnswer();
    CBoxAnswer(const CBoxAnswer&) = delete;
    CBoxAnswer& operator=(const CBoxAnswer&) = delete;

    bool await_ready() const noexcept { return false; }
    // False, with the answer there, when the step runs inline.
    bool await_suspend(CStep::Handle step);
    int await_resume() const noexcept { return answer_; }

private:
    CMessageBox& box_;
    const CMessageBox::Request request_;
    int answer_ = CMessageBox::kEnded;
    // Shared with the box's answer; emptied once the step is resumed or destroyed.
    std::shared_ptr<std::coroutine_handle<>> waiting_;
};
