// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/core/Wnd.h"

// A progress bar: a sunken frame filled from the left in proportion to its position within
// its range.
class CProgressBar : public platform::Wnd {
public:
    explicit CProgressBar(int range) : range_(range) {}

    void SetPos(int position);
    int GetPos() const { return position_; }

    void OnPaint(platform::DC& dc) override;

private:
    const int range_;
    int position_ = 0;
};
