// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SimWorld.h"
#include "platform/net/Network.h"

namespace platform::net::sim {

// One machine of the world, as the session on it sees the network: one IPv4 address, no IPv6.
class SimHost : public Network {
public:
    SimHost(SimWorld& world, const asio::ip::address_v4& address)
        : world_(world), address_(address) {}

    const asio::ip::address_v4& Address() const { return address_; }

    asio::io_context& Context() override { return world_.Context(); }
    std::chrono::steady_clock::time_point Now() const override { return world_.Now(); }
    std::vector<LocalAddress> LocalAddresses() const override;
    std::unique_ptr<Timer> MakeTimer() override;
    std::unique_ptr<Stream> MakeStream() override;
    std::unique_ptr<DatagramSocket> MakeDatagramSocket() override;
    std::shared_ptr<Acceptor> Listen(const asio::ip::tcp::endpoint& at, Accepted accepted) override;

private:
    SimWorld& world_;
    asio::ip::address_v4 address_;
};

} // namespace platform::net::sim
