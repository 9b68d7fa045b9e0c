// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/net/Timer.h"

#include <asio/io_context.hpp>
#include <asio/steady_timer.hpp>

namespace platform::net {

// A timer of the steady clock, as the programs have it.
class SteadyTimer : public Timer {
public:
    explicit SteadyTimer(asio::io_context& io) : timer_(io) {}

    void ExpiresAt(TimePoint at) override { timer_.expires_at(at); }
    void ExpiresAfter(std::chrono::steady_clock::duration after) override {
        timer_.expires_after(after);
    }
    void AsyncWait(Handler handler) override { timer_.async_wait(std::move(handler)); }
    void Cancel() override { timer_.cancel(); }

private:
    asio::steady_timer timer_;
};

} // namespace platform::net
