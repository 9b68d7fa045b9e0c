// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/core/Region.h"
#include "tarvel/dialogs/Utilities.h"

#include <chrono>
#include <functional>
#include <optional>
#include <thread>

// What the money tests share: a shape from the library's resources, and waiting for a
// thread of an animation.
inline std::optional<platform::Region> Shape(unsigned id) {
    std::optional<platform::Region> shape;
    CreateCustomRgn(shape, id);
    return shape;
}

inline bool WaitFor(const std::function<bool()>& done,
                    std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    while (!done() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return done();
}
