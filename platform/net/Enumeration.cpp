// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/net/Enumeration.h"

#include <utility>

namespace platform::net {

Enumeration::Enumeration(Network& network, Handle handle, const Guid& application, Emit emit,
                         Ended ended)
    : socket_(network.MakeDatagramSocket()), timer_(network.MakeTimer()), handle_(handle),
      application_(application), emit_(std::move(emit)), ended_(std::move(ended)) {}

HRESULT Enumeration::Start(const asio::ip::udp::endpoint& target, bool bindLoopback,
                           std::chrono::milliseconds timeout) {
    // IPv6 is asked host by host: it has no broadcast.
    asio::ip::address_v4 local =
        bindLoopback ? asio::ip::address_v4::loopback() : asio::ip::address_v4::any();
    asio::error_code ec = socket_->OpenToAsk(target, local);
    std::vector<std::uint8_t> query = EncodeEnumQuery({application_});
    if (!ec)
        ec = socket_->SendTo(query, target);
    if (ec)
        return E_FAIL;
    Receive();
    timer_->ExpiresAfter(timeout);
    timer_->AsyncWait([self = shared_from_this()](const asio::error_code& e) {
        if (!e)
            self->End(S_OK);
    });
    return S_OK;
}

void Enumeration::Cancel() {
    End(DPNERR_USERCANCEL);
}

void Enumeration::Receive() {
    socket_->ReceiveFrom(buffer_, sender_,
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
    socket_->Close();
    timer_->Cancel();
    emit_(AsyncOpComplete{handle_, result});
    ended_(handle_);
}

} // namespace platform::net
