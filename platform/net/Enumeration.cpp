// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/net/Enumeration.h"

#include <utility>

namespace platform::net {

Enumeration::Enumeration(asio::io_context& io, Handle handle, const Guid& application, Emit emit,
                         Ended ended)
    : socket_(io), timer_(io), handle_(handle), application_(application), emit_(std::move(emit)),
      ended_(std::move(ended)) {}

HRESULT Enumeration::Start(const asio::ip::udp::endpoint& target, bool bindLoopback,
                           std::chrono::milliseconds timeout) {
    asio::error_code ec;
    // IPv6 is asked host by host: it has no broadcast.
    const bool ipv4 = target.address().is_v4();
    socket_.open(target.protocol(), ec);
    if (!ec && ipv4)
        socket_.set_option(asio::socket_base::broadcast(true), ec);
    asio::ip::address_v4 local =
        bindLoopback ? asio::ip::address_v4::loopback() : asio::ip::address_v4::any();
    if (!ec && ipv4)
        socket_.bind({local, 0}, ec);
    std::vector<std::uint8_t> query = EncodeEnumQuery({application_});
    if (!ec)
        socket_.send_to(asio::buffer(query), target, 0, ec);
    if (ec)
        return E_FAIL;
    Receive();
    timer_.expires_after(timeout);
    timer_.async_wait([self = shared_from_this()](const asio::error_code& e) {
        if (!e)
            self->End(S_OK);
    });
    return S_OK;
}

void Enumeration::Cancel() {
    End(DPNERR_USERCANCEL);
}

void Enumeration::Receive() {
    socket_.async_receive_from(
        asio::buffer(buffer_), sender_,
        [self = shared_from_this()](const asio::error_code& ec, std::size_t size) {
            if (ec || self->done_)
                return;
            self->Answer(size);
            self->Receive();
        });
}

// Anything that is not an answer for our application is ignored: datagrams are anyone's.
void Enumeration::Answer(std::size_t size) {
    std::optional<EnumAnswer> answer =
        DecodeEnumAnswer(std::span<const std::uint8_t>(buffer_.data(), size));
    if (!answer || answer->description.application != application_)
        return;
    Endpoint host{sender_.address().to_string(), answer->port};
    emit_(EnumHostsResponse{handle_, host, answer->description});
}

void Enumeration::End(HRESULT result) {
    if (done_)
        return;
    done_ = true;
    asio::error_code ignored;
    socket_.close(ignored);
    timer_.cancel();
    emit_(AsyncOpComplete{handle_, result});
    ended_(handle_);
}

} // namespace platform::net
