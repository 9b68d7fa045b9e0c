// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace platform {

struct Size {
    int cx = 0;
    int cy = 0;

    constexpr bool operator==(const Size&) const = default;
};

} // namespace platform
