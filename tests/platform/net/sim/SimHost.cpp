// SPDX-License-Identifier: GPL-3.0-or-later
#include "SimHost.h"

#include "SimAcceptor.h"
#include "SimDatagram.h"
#include "SimStream.h"
#include "SimTimer.h"

#include <arpa/inet.h>
#include <utility>

namespace platform::net::sim {

// One interface on a /24.
std::vector<LocalAddress> SimHost::LocalAddresses() const {
    std::uint32_t broadcast = address_.to_uint() | 0xFF;
    return {{htonl(address_.to_uint()), htonl(broadcast)}};
}

std::unique_ptr<Timer> SimHost::MakeTimer() {
    return std::make_unique<SimTimer>(world_, address_.to_uint());
}

std::unique_ptr<Stream> SimHost::MakeStream() {
    return std::make_unique<SimStream>(world_, address_);
}

std::unique_ptr<DatagramSocket> SimHost::MakeDatagramSocket() {
    return std::make_unique<SimDatagram>(world_, address_);
}

std::shared_ptr<Acceptor> SimHost::Listen(const asio::ip::tcp::endpoint& at, Accepted accepted) {
    if (!at.address().is_v4())
        return nullptr;
    if (!at.address().is_unspecified() && at.address().to_v4() != address_)
        return nullptr;
    asio::ip::tcp::endpoint bound{address_, at.port() == 0 ? world_.EphemeralPort() : at.port()};
    auto acceptor = std::make_shared<SimAcceptor>(world_, bound, std::move(accepted));
    if (!acceptor->Register())
        return nullptr;
    return acceptor;
}

} // namespace platform::net::sim
