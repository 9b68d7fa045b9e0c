// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <asio/error.hpp>
#include <asio/ip/v6_only.hpp>
#include <asio/socket_base.hpp>

namespace platform::net {

// Opens socket (a TCP acceptor or a UDP socket) and binds it at at, as every socket the
// session takes others' traffic on: an IPv6 one takes IPv6 only, since IPv4 has a socket of
// its own, and a port in TIME_WAIT from an earlier session may be taken again (a port
// somebody uses still refuses). The first failure, or nothing.
template <class Socket, class Endpoint>
asio::error_code OpenBound(Socket& socket, const Endpoint& at) {
    asio::error_code ec;
    socket.open(at.protocol(), ec);
    if (!ec && at.address().is_v6())
        socket.set_option(asio::ip::v6_only(true), ec);
    if (!ec)
        socket.set_option(asio::socket_base::reuse_address(true), ec);
    if (!ec)
        socket.bind(at, ec);
    return ec;
}

} // namespace platform::net
