// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/net/UdpSocket.h"

#include "platform/net/OpenBound.h"

#include <utility>

namespace platform::net {

// Exchanges datagrams over one asio UDP socket, opened either by Bind() on a given endpoint or by
// OpenToAsk() towards a target. Receiving completes later through a handler, while sending happens
// within the call and returns its error.
asio::error_code UdpSocket::Bind(const asio::ip::udp::endpoint& at) {
    return OpenBound(socket_, at);
}

asio::error_code UdpSocket::OpenToAsk(const asio::ip::udp::endpoint& target,
                                      const asio::ip::address_v4& local) {
    asio::error_code ec;
    const bool ipv4 = target.address().is_v4();
    socket_.open(target.protocol(), ec);
    // Broadcast exists in IPv4 only, and the system refuses sends to a broadcast address without
    // this option. Each step needs the one before, so ec keeps the first failure.
    if (!ec && ipv4)
        socket_.set_option(asio::socket_base::broadcast(true), ec);
    // Port 0 lets the system pick a free port.
    if (!ec && ipv4)
        socket_.bind({local, 0}, ec);
    return ec;
}

void UdpSocket::ReceiveFrom(std::span<std::uint8_t> into, asio::ip::udp::endpoint& sender,
                            Received received) {
    socket_.async_receive_from(asio::buffer(into.data(), into.size()), sender, std::move(received));
}

asio::error_code UdpSocket::SendTo(std::span<const std::uint8_t> datagram,
                                   const asio::ip::udp::endpoint& to) {
    asio::error_code ec;
    socket_.send_to(asio::buffer(datagram.data(), datagram.size()), to, 0, ec);
    return ec;
}

void UdpSocket::Close() {
    asio::error_code ignored;
    socket_.close(ignored);
}

} // namespace platform::net
