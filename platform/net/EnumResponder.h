// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/net/DatagramSocket.h"
#include "platform/net/EnumDatagrams.h"
#include "platform/net/Network.h"
#include "platform/net/Results.h"

#include <array>
#include <asio/ip/udp.hpp>
#include <functional>
#include <memory>
#include <vector>

namespace platform::net {

// The host's side of enumeration: answers every query for its application on the session's
// port. The socket shares the port (SO_REUSEADDR), so that a peer that becomes host in the
// same process as a host that vanished can take it over; unicast then reaches the newest.
class EnumResponder : public std::enable_shared_from_this<EnumResponder> {
public:
    // The answer of the moment, built when a query comes.
    using Answer = std::function<EnumAnswer()>;

    EnumResponder(Network& network, const Guid& application, Answer answer);
    HRESULT Open(const asio::ip::udp::endpoint& at);
    void Close();

private:
    void Receive();
    void Reply(std::size_t size);

    std::unique_ptr<DatagramSocket> socket_;
    Guid application_;
    Answer answer_;
    std::array<std::uint8_t, kMaxDatagram + 1> buffer_{};
    asio::ip::udp::endpoint sender_;
};

} // namespace platform::net
