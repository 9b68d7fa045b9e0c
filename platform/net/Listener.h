// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/net/Acceptor.h"
#include "platform/net/Network.h"

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/steady_timer.hpp>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace platform::net {

// One listening TCP socket of the session, of one address family: it hands over every
// connection it accepts until it is closed. Lives on the session's thread only; its pending
// operations keep it alive.
class Listener : public Acceptor, public std::enable_shared_from_this<Listener> {
public:
    Listener(asio::io_context& io, std::chrono::milliseconds retryPause,
             Network::Accepted accepted);
    // Binds at, listens and starts accepting; false when it cannot. An IPv6 socket takes
    // IPv6 only: IPv4 has a socket of its own, which sees its peers as IPv4 addresses.
    bool Open(const asio::ip::tcp::endpoint& at);
    std::uint16_t Port() const override;
    // Nothing is accepted nor handed over any more.
    void Close() override;

private:
    void Accept();
    void PauseAccepting();

    asio::io_context& io_;
    asio::ip::tcp::acceptor acceptor_;
    // Made for each pause and dropped on close, which ends its wait without the exception
    // that cancel() may throw.
    std::optional<asio::steady_timer> pause_;
    std::chrono::milliseconds retryPause_;
    Network::Accepted accepted_;
    bool closed_ = false;
};

} // namespace platform::net
