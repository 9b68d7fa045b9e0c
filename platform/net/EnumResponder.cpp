// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/net/EnumResponder.h"

#include <asio/ip/v6_only.hpp>
#include <utility>

namespace platform::net {

EnumResponder::EnumResponder(asio::io_context& io, const Guid& application, Answer answer)
    : socket_(io), application_(application), answer_(std::move(answer)) {}

HRESULT EnumResponder::Open(const asio::ip::udp::endpoint& at) {
    asio::error_code ec;
    socket_.open(at.protocol(), ec);
    // IPv4 has a socket of its own, as the session's listeners do.
    if (!ec && at.address().is_v6())
        socket_.set_option(asio::ip::v6_only(true), ec);
    if (!ec)
        socket_.set_option(asio::socket_base::reuse_address(true), ec);
    if (!ec)
        socket_.bind(at, ec);
    if (ec) {
        Close();
        return DPNERR_INVALIDDEVICEADDRESS;
    }
    Receive();
    return S_OK;
}

void EnumResponder::Close() {
    asio::error_code ignored;
    socket_.close(ignored);
}

void EnumResponder::Receive() {
    socket_.async_receive_from(
        asio::buffer(buffer_), sender_,
        [self = shared_from_this()](const asio::error_code& ec, std::size_t size) {
            if (ec || !self->socket_.is_open())
                return;
            self->Reply(size);
            self->Receive();
        });
}

// Sent at once: an answer that fails is lost, as any datagram may be, and the searcher asks
// again.
void EnumResponder::Reply(std::size_t size) {
    std::optional<EnumQuery> query =
        DecodeEnumQuery(std::span<const std::uint8_t>(buffer_.data(), size));
    if (!query || query->application != application_)
        return;
    std::vector<std::uint8_t> reply = EncodeEnumAnswer(answer_());
    asio::error_code ignored;
    socket_.send_to(asio::buffer(reply), sender_, 0, ignored);
}

} // namespace platform::net
