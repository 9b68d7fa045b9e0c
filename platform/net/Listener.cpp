// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/net/Listener.h"

#include "platform/net/OpenBound.h"
#include "platform/net/TcpStream.h"

#include <utility>

namespace platform::net {

using asio::ip::tcp;

// Open() has to run on a listener already held by a shared_ptr, because Accept() calls
// shared_from_this().
Listener::Listener(asio::io_context& io, std::chrono::milliseconds retryPause,
                   Network::Accepted accepted)
    : io_(io), acceptor_(io), retryPause_(retryPause), accepted_(std::move(accepted)) {}

bool Listener::Open(const tcp::endpoint& at) {
    asio::error_code ec = OpenBound(acceptor_, at);
    if (!ec)
        acceptor_.listen(asio::socket_base::max_listen_connections, ec);
    // Reached by a failure of either step, since listen() is skipped once binding has failed and
    // ec keeps the first error. Close() then releases a socket that may already be open.
    if (ec) {
        Close();
        return false;
    }
    Accept();
    return true;
}

std::uint16_t Listener::Port() const {
    // Asks the socket rather than remembering the request, so a listener opened on port 0 reports
    // the port the system picked. On error, as after Close(), the endpoint is a default one and
    // the port reads 0.
    asio::error_code ec;
    return acceptor_.local_endpoint(ec).port();
}

void Listener::Close() {
    // Set before the socket closes: an accept that already succeeded may still have its handler
    // queued, and that handler stops on this flag.
    closed_ = true;
    asio::error_code ignored;
    acceptor_.close(ignored);
    pause_.reset();
}

void Listener::Accept() {
    acceptor_.async_accept(
        [self = shared_from_this()](const asio::error_code& ec, tcp::socket socket) {
            if (self->closed_ || ec == asio::error::operation_aborted)
                return;
            if (ec)
                return self->PauseAccepting();
            self->accepted_(std::make_unique<TcpStream>(std::move(socket)));
            // The callback may have closed the listener, so the flag is read again before the next
            // accept.
            if (!self->closed_)
                self->Accept();
        });
}

// The connection that failed (out of descriptors, say) still waits in the backlog: accepting
// again at once would fail again at once, for ever and at full speed.
void Listener::PauseAccepting() {
    pause_.emplace(io_, retryPause_);
    pause_->async_wait([self = shared_from_this()](const asio::error_code& ec) {
        if (!ec && !self->closed_)
            self->Accept();
    });
}

} // namespace platform::net
