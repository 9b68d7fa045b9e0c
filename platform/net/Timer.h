// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <asio/error_code.hpp>
#include <chrono>
#include <functional>

namespace platform::net {

// A one-shot timer of the session's network, as asio's: a new expiry or Cancel() ends the
// pending wait with operation_aborted.
class Timer {
public:
    using TimePoint = std::chrono::steady_clock::time_point;
    using Handler = std::function<void(const asio::error_code&)>;

    virtual ~Timer() = default;
    virtual void ExpiresAt(TimePoint at) = 0;
    virtual void ExpiresAfter(std::chrono::steady_clock::duration after) = 0;
    virtual void AsyncWait(Handler handler) = 0;
    virtual void Cancel() = 0;
};

} // namespace platform::net
