// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/core/Picture.h"
#include "platform/core/Size.h"

#include <memory>

namespace platform {

// A bitmap resource: its nominal size and, where a display layer decoded it, the picture.
// Copies share the picture. A build without a display keeps only the size.
struct Bitmap {
    Size size;
    std::shared_ptr<const Picture> picture;

    bool IsNull() const { return size.cx <= 0 || size.cy <= 0; }
    void Reset() { *this = Bitmap{}; }
};

} // namespace platform
