// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/net/SocketNetwork.h"

#include "platform/net/Listener.h"
#include "platform/net/SteadyTimer.h"
#include "platform/net/TcpStream.h"
#include "platform/net/UdpSocket.h"

#include <utility>

namespace platform::net {

// Makes the real timers, streams and datagram sockets, each a new object on the same io_context
// and owned by the caller alone. Listening differs: the listener is shared, and it is handed out
// only once it has opened.
std::unique_ptr<Timer> SocketNetwork::MakeTimer() {
    return std::make_unique<SteadyTimer>(io_);
}

std::unique_ptr<Stream> SocketNetwork::MakeStream() {
    return std::make_unique<TcpStream>(io_);
}

std::unique_ptr<DatagramSocket> SocketNetwork::MakeDatagramSocket() {
    return std::make_unique<UdpSocket>(io_);
}

std::shared_ptr<Acceptor> SocketNetwork::Listen(const asio::ip::tcp::endpoint& at,
                                                Accepted accepted) {
    auto listener = std::make_shared<Listener>(io_, acceptRetryPause_, std::move(accepted));
    // An endpoint that cannot be opened gives null rather than an exception, so callers must test
    // the result.
    if (!listener->Open(at))
        return nullptr;
    return listener;
}

} // namespace platform::net
