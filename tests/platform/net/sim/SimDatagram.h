// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SimWorld.h"
#include "platform/net/DatagramSocket.h"

#include <deque>
#include <vector>

namespace platform::net::sim {

// A datagram socket of one machine of the world. No IPv6 in this world.
class SimDatagram : public DatagramSocket {
public:
    SimDatagram(SimWorld& world, const asio::ip::address_v4& machine)
        : world_(world), machine_(machine) {}
    ~SimDatagram() override;

    asio::error_code Bind(const asio::ip::udp::endpoint& at) override;
    asio::error_code OpenToAsk(const asio::ip::udp::endpoint& target,
                               const asio::ip::address_v4& local) override;
    void ReceiveFrom(std::span<std::uint8_t> into, asio::ip::udp::endpoint& sender,
                     Received received) override;
    asio::error_code SendTo(std::span<const std::uint8_t> datagram,
                            const asio::ip::udp::endpoint& to) override;
    bool IsOpen() const override { return bound_; }
    void Close() override;

    void Arrive(std::vector<std::uint8_t> datagram, const asio::ip::udp::endpoint& from);

private:
    struct Arrived {
        std::vector<std::uint8_t> bytes;
        asio::ip::udp::endpoint from;
    };

    void TryReceive();

    SimWorld& world_;
    asio::ip::address_v4 machine_;
    asio::ip::udp::endpoint at_;
    bool bound_ = false;
    std::deque<Arrived> arrived_;
    std::span<std::uint8_t> into_;
    asio::ip::udp::endpoint* sender_ = nullptr;
    Received received_;
};

} // namespace platform::net::sim
