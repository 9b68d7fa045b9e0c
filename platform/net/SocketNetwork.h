// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/net/Network.h"

#include <chrono>

namespace platform::net {

// The real network: TCP, UDP and the steady clock, on the session's context.
class SocketNetwork : public Network {
public:
    // Keeps a reference to io, so the context must outlive this object and the timers, streams and
    // sockets made from it.
    SocketNetwork(asio::io_context& io, std::chrono::milliseconds acceptRetryPause)
        : io_(io), acceptRetryPause_(acceptRetryPause) {}

    asio::io_context& Context() override { return io_; }
    // The same clock that SteadyTimer waits on, so a time computed from Now() can go straight to
    // ExpiresAt().
    std::chrono::steady_clock::time_point Now() const override {
        return std::chrono::steady_clock::now();
    }
    // Nothing is cached here: each call asks ReadLocalAddresses() again.
    std::vector<LocalAddress> LocalAddresses() const override { return ReadLocalAddresses(); }
    std::unique_ptr<Timer> MakeTimer() override;
    std::unique_ptr<Stream> MakeStream() override;
    std::unique_ptr<DatagramSocket> MakeDatagramSocket() override;
    std::shared_ptr<Acceptor> Listen(const asio::ip::tcp::endpoint& at, Accepted accepted) override;

private:
    asio::io_context& io_;
    std::chrono::milliseconds acceptRetryPause_;
};

} // namespace platform::net
