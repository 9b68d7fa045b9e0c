// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/net/EnumDatagrams.h"
#include "platform/net/Events.h"
#include "platform/net/Network.h"

#include <array>
#include <asio/ip/udp.hpp>
#include <chrono>
#include <functional>
#include <memory>

namespace platform::net {

// One running host enumeration: a query datagram to the target, answers of hosts of the
// searched application as events until the time-out, then the completion event.
class Enumeration : public std::enable_shared_from_this<Enumeration> {
public:
    using Emit = std::function<void(Event)>;
    using Ended = std::function<void(Handle)>;

    Enumeration(Network& network, Handle handle, const Guid& application, Emit emit, Ended ended);
    // bindLoopback: the sending socket is bound to 127.0.0.1, which a broadcast on a machine
    // with only the loopback interface needs. Fails with nothing sent and nothing reported.
    HRESULT Start(const asio::ip::udp::endpoint& target, bool bindLoopback,
                  std::chrono::milliseconds timeout);
    // Ends it now with DPNERR_USERCANCEL.
    void Cancel();

private:
    void Receive();
    void Answer(std::size_t size);
    void End(HRESULT result);

    std::unique_ptr<DatagramSocket> socket_;
    std::unique_ptr<Timer> timer_;
    Handle handle_;
    Guid application_;
    Emit emit_;
    Ended ended_;
    std::array<std::uint8_t, kMaxDatagram + 1> buffer_{};
    asio::ip::udp::endpoint sender_;
    bool done_ = false;
};

} // namespace platform::net
