// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/net/DatagramSocket.h"

#include <asio/io_context.hpp>
#include <asio/ip/udp.hpp>

namespace platform::net {

// Implements the datagram socket over asio's UDP socket. It starts closed: Bind() or OpenToAsk()
// opens it before anything is sent or received, and Close() ends it.
class UdpSocket : public DatagramSocket {
public:
    explicit UdpSocket(asio::io_context& io) : socket_(io) {}

    asio::error_code Bind(const asio::ip::udp::endpoint& at) override;
    asio::error_code OpenToAsk(const asio::ip::udp::endpoint& target,
                               const asio::ip::address_v4& local) override;
    // Both into and sender are filled in later, so they must stay alive until received runs. One
    // call takes one datagram.
    void ReceiveFrom(std::span<std::uint8_t> into, asio::ip::udp::endpoint& sender,
                     Received received) override;
    asio::error_code SendTo(std::span<const std::uint8_t> datagram,
                            const asio::ip::udp::endpoint& to) override;
    bool IsOpen() const override { return socket_.is_open(); }
    void Close() override;

private:
    asio::ip::udp::socket socket_;
};

} // namespace platform::net
