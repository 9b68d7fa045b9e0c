// SPDX-License-Identifier: GPL-3.0-or-later
#include "SimTimer.h"

#include <utility>

namespace platform::net::sim {

SimTimer::~SimTimer() {
    Cancel();
}

void SimTimer::ExpiresAt(TimePoint at) {
    Cancel();
    expiry_ = at;
}

void SimTimer::ExpiresAfter(std::chrono::steady_clock::duration after) {
    ExpiresAt(world_.Now() + after);
}

// One wait at a time, as the session's links use their timers.
void SimTimer::AsyncWait(Handler handler) {
    Cancel();
    pending_ = world_.At(expiry_, machine_,
                         [this, handler = std::move(handler)](const asio::error_code& ec) {
                             if (!ec)
                                 pending_ = 0;
                             handler(ec);
                         });
}

void SimTimer::Cancel() {
    if (pending_)
        world_.Cancel(std::exchange(pending_, 0));
}

} // namespace platform::net::sim
