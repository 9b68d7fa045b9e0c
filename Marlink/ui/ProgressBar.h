// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/core/Wnd.h"

#include <atomic>

// A progress bar: a sunken frame filled from the left in proportion to its position within
// its range. Its position may be set from any thread.
class CProgressBar : public platform::Wnd {
public:
    explicit CProgressBar(int range) : range_(range) {}

    void SetPos(int position);
    int GetPos() const { return position_.load(); }

    void OnPaint(platform::DC& dc) override;

private:
    const int range_;
    std::atomic<int> position_{0};
};
