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
    // into and sender must live until received runs.
    virtual void ReceiveFrom(std::span<std::uint8_t> into, asio::ip::udp::endpoint& sender,
                             Received received) = 0;
    // At once; a datagram that cannot go is lost, as any may be.
    virtual void SendTo(std::span<const std::uint8_t> datagram,
                        const asio::ip::udp::endpoint& to) = 0;
    virtual bool IsOpen() const = 0;
    virtual void Close() = 0;
};

} // namespace platform::net
