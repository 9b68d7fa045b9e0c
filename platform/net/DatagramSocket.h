// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <asio/error_code.hpp>
#include <asio/ip/udp.hpp>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

namespace platform::net {

// A datagram socket of the session's network (UDP on a real one), for enumeration.
class DatagramSocket {
public:
    using Received = std::function<void(const asio::error_code&, std::size_t)>;

    virtual ~DatagramSocket() = default;
    // Opens and binds as every socket that takes others' traffic (OpenBound).
    virtual asio::error_code Bind(const asio::ip::udp::endpoint& at) = 0;
    // Opens a socket to ask target: an IPv4 one may broadcast and is bound at local (any
    // port); an IPv6 one, which has no broadcast, is left for the system to bind.
    virtual asio::error_code OpenToAsk(const asio::ip::udp::endpoint& target,
                                       const asio::ip::address_v4& local) = 0;
    // into and sender must live until received runs.
    virtual void ReceiveFrom(std::span<std::uint8_t> into, asio::ip::udp::endpoint& sender,
                             Received received) = 0;
    // At once; a datagram that goes may still be lost, as any may be.
    virtual asio::error_code SendTo(std::span<const std::uint8_t> datagram,
                                    const asio::ip::udp::endpoint& to) = 0;
    virtual bool IsOpen() const = 0;
    virtual void Close() = 0;
};

} // namespace platform::net
