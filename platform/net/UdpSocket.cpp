// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/net/UdpSocket.h"

#include "platform/net/OpenBound.h"

#include <utility>

namespace platform::net {

asio::error_code UdpSocket::Bind(const asio::ip::udp::endpoint& at) {
    return OpenBound(socket_, at);
}

void UdpSocket::ReceiveFrom(std::span<std::uint8_t> into, asio::ip::udp::endpoint& sender,
                            Received received) {
    socket_.async_receive_from(asio::buffer(into.data(), into.size()), sender, std::move(received));
}

void UdpSocket::SendTo(std::span<const std::uint8_t> datagram, const asio::ip::udp::endpoint& to) {
    asio::error_code ignored;
    socket_.send_to(asio::buffer(datagram.data(), datagram.size()), to, 0, ignored);
}

void UdpSocket::Close() {
    asio::error_code ignored;
    socket_.close(ignored);
}

} // namespace platform::net
