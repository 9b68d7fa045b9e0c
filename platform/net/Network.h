// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/net/Acceptor.h"
#include "platform/net/DatagramSocket.h"
#include "platform/net/LocalAddresses.h"
#include "platform/net/Stream.h"
#include "platform/net/Timer.h"

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace platform::net {

// What the session runs over, as one peer sees it: its clock, its timers, its streams and
// datagrams. The programs have real sockets and the steady clock; the tests can put a
// simulated network and clock here, so that several peers run in one thread, in a seeded
// order. Every handler runs on Context(), the session's own.
class Network {
public:
    using Accepted = std::function<void(std::unique_ptr<Stream>)>;

    virtual ~Network() = default;
    virtual asio::io_context& Context() = 0;
    virtual std::chrono::steady_clock::time_point Now() const = 0;
    // This machine's IPv4 interfaces.
    virtual std::vector<LocalAddress> LocalAddresses() const = 0;
    virtual std::unique_ptr<Timer> MakeTimer() = 0;
    // Not connected yet.
    virtual std::unique_ptr<Stream> MakeStream() = 0;
    virtual std::unique_ptr<DatagramSocket> MakeDatagramSocket() = 0;
    // Binds at and hands over every stream accepted there; null when at cannot be had. An
    // IPv6 acceptor takes IPv6 only.
    virtual std::shared_ptr<Acceptor> Listen(const asio::ip::tcp::endpoint& at,
                                             Accepted accepted) = 0;
};

} // namespace platform::net
