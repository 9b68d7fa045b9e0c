// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/core/Region.h"
#include "tarvel/dialogs/Utilities.h"

#include <optional>

// What the money tests share: a shape from the library's resources.
inline std::optional<platform::Region> Shape(unsigned id) {
    std::optional<platform::Region> shape;
    CreateCustomRgn(shape, id);
    return shape;
}
