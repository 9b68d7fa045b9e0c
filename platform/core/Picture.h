// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/core/Size.h"

namespace platform {

// A decoded picture owned by the display layer; shared by reference count.
class Picture {
public:
    virtual ~Picture() = default;
    // The picture's size in its own pixels (at scale 1 for pictures that also carry 2x).
    virtual Size GetSize() const = 0;
};

} // namespace platform
