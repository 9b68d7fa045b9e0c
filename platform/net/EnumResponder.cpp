// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/net/EnumResponder.h"

#include <utility>

namespace platform::net {

EnumResponder::EnumResponder(Network& network, const Guid& application, Answer answer)
    : socket_(network.MakeDatagramSocket()), application_(application), answer_(std::move(answer)) {
}

HRESULT EnumResponder::Open(const asio::ip::udp::endpoint& at) {
    if (socket_->Bind(at)) {
        Close();
        return DPNERR_INVALIDDEVICEADDRESS;
    }
    Receive();
    return S_OK;
}

void EnumResponder::Close() {
    socket_->Close();
}

void EnumResponder::Receive() {
    socket_->ReceiveFrom(buffer_, sender_,
                         [self = shared_from_this()](const asio::error_code& ec, std::size_t size) {
                             if (ec || !self->socket_->IsOpen())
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
    socket_->SendTo(reply, sender_); // a failure is a loss
}

} // namespace platform::net
