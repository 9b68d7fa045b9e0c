// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvel/Step.h"

CStep::~CStep() {
    if (handle_)
        handle_.destroy();
}

// No pause suspends a step run inline, so the step is done when resume returns.
void CStep::Run() {
    handle_.promise().loop = nullptr;
    handle_.resume();
    Rethrow();
}

void CStep::Start(platform::MessageLoop& loop) {
    handle_.promise().loop = &loop;
    handle_.resume();
}

void CStep::Rethrow() const {
    if (handle_.promise().error)
        std::rethrow_exception(handle_.promise().error);
}
