// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/net/Stream.h"

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>

namespace platform::net {

// A TCP connection, without Nagle's delay: game messages are small and wait for nobody, and
// the link's write queue batches.
class TcpStream : public Stream {
public:
    explicit TcpStream(asio::io_context& io) : socket_(io) {}
    // An accepted connection.
    explicit TcpStream(asio::ip::tcp::socket socket);

    void Connect(const asio::ip::tcp::endpoint& to, Done done) override;
    void Read(std::span<std::uint8_t> into, Done done) override;
    void Write(std::span<const std::uint8_t> from, Done done) override;
    std::optional<asio::ip::tcp::endpoint> Remote() const override;
    void ShutdownSend() override;
    void Close() override;
    bool PeerHasClosed() override;

private:
    void NoDelay();

    asio::ip::tcp::socket socket_;
};

} // namespace platform::net
