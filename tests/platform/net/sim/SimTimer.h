// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SimWorld.h"
#include "platform/net/Timer.h"

namespace platform::net::sim {

// A timer of the world's clock, on one machine: a frozen machine's timers never fire.
class SimTimer : public Timer {
public:
    SimTimer(SimWorld& world, std::uint32_t machine) : world_(world), machine_(machine) {}
    ~SimTimer() override;

    void ExpiresAt(TimePoint at) override;
    void ExpiresAfter(std::chrono::steady_clock::duration after) override;
    void AsyncWait(Handler handler) override;
    void Cancel() override;

private:
    SimWorld& world_;
    std::uint32_t machine_;
    TimePoint expiry_{};
    SimWorld::EventId pending_ = 0;
};

} // namespace platform::net::sim
