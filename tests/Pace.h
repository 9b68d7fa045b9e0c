// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tarvel/Timing.h"

// The animations at a test's pace while the object lives (none by default), and at the
// programs' own pace again, without a wait or hold hook, once it
// goes.
class TestPace {
public:
    explicit TestPace(double pace = 0) { timing::SetPace(pace); }
    ~TestPace() {
        timing::SetWaitHook({});
        timing::SetHoldHook({});
        timing::SetPace(1);
    }
    TestPace(const TestPace&) = delete;
    TestPace& operator=(const TestPace&) = delete;
};
