// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <asio/error_code.hpp>
#include <asio/ip/tcp.hpp>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

namespace platform::net {

// A reliable, ordered byte stream between two peers (a TCP connection on a real network). Its
// handlers run on the session's context; the buffers passed must live until they run.
class Stream {
public:
    using Done = std::function<void(const asio::error_code&)>;

    virtual ~Stream() = default;
    virtual void Connect(const asio::ip::tcp::endpoint& to, Done done) = 0;
    // Completes once into is full, or with the error that ended the stream first.
    virtual void Read(std::span<std::uint8_t> into, Done done) = 0;
    // Completes once all of from is handed to the network.
    virtual void Write(std::span<const std::uint8_t> from, Done done) = 0;
    virtual std::optional<asio::ip::tcp::endpoint> Remote() const = 0;
    // Ends our direction after what is written; reading goes on.
    virtual void ShutdownSend() = 0;
    virtual void Close() = 0;
    // The other side has ended its direction (or reset it), though what it sent before may
    // still wait to be read.
    virtual bool PeerHasClosed() = 0;
};

} // namespace platform::net
