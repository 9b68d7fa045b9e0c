// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SimWorld.h"
#include "platform/net/Acceptor.h"
#include "platform/net/Network.h"

namespace platform::net::sim {

// Where a machine of the world listens; a connect that finds none is refused.
class SimAcceptor : public Acceptor {
public:
    SimAcceptor(SimWorld& world, const asio::ip::tcp::endpoint& at, Network::Accepted accepted);
    ~SimAcceptor() override;

    bool Register();
    void Accept(std::unique_ptr<Stream> stream);
    std::uint16_t Port() const override { return at_.port(); }
    void Close() override;

private:
    SimWorld& world_;
    asio::ip::tcp::endpoint at_;
    Network::Accepted accepted_;
    bool registered_ = false;
};

} // namespace platform::net::sim
