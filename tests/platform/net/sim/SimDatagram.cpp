// SPDX-License-Identifier: GPL-3.0-or-later
#include "SimDatagram.h"

#include <algorithm>
#include <asio/error.hpp>
#include <asio/post.hpp>

namespace platform::net::sim {

SimDatagram::~SimDatagram() {
    Close();
}

// Accepts the unspecified address or the machine's own, and stores the machine's own in at_ either
// way; port 0 draws an ephemeral one. bound_ is set only once the world has taken the entry, so a
// failed bind never makes Close remove another socket's.
asio::error_code SimDatagram::Bind(const asio::ip::udp::endpoint& at) {
    if (!at.address().is_v4())
        return asio::error::address_family_not_supported;
    if (!at.address().is_unspecified() && at.address().to_v4() != machine_)
        return std::make_error_code(std::errc::address_not_available);
    at_ = {machine_, at.port() == 0 ? world_.EphemeralPort() : at.port()};
    if (!world_.AddDatagram(at_, this))
        return asio::error::address_in_use;
    bound_ = true;
    return {};
}

// This world's machines have one interface each, which every datagram leaves by.
asio::error_code SimDatagram::OpenToAsk(const asio::ip::udp::endpoint& target,
                                        const asio::ip::address_v4&) {
    if (!target.address().is_v4())
        return asio::error::address_family_not_supported;
    return Bind({asio::ip::address_v4::any(), 0});
}

// Holds one pending receive. The buffer and the sender endpoint are kept by reference, so both
// must outlive it. A datagram already queued fills them before this returns, but the handler still
// runs later, from the context.
void SimDatagram::ReceiveFrom(std::span<std::uint8_t> into, asio::ip::udp::endpoint& sender,
                              Received received) {
    into_ = into;
    sender_ = &sender;
    received_ = std::move(received);
    TryReceive();
}

// Every socket the datagram reaches gets its copy when it arrives, if it is still there.
asio::error_code SimDatagram::SendTo(std::span<const std::uint8_t> datagram,
                                     const asio::ip::udp::endpoint& to) {
    if (!bound_)
        return asio::error::bad_descriptor;
    if (!to.address().is_v4())
        return asio::error::address_family_not_supported;
    world_.Trace(at_.address().to_string() + ":" + std::to_string(at_.port()) + " >> " +
                 to.address().to_string() + ":" + std::to_string(to.port()) + " " +
                 std::to_string(datagram.size()));
    for (SimDatagram* target : world_.FindDatagrams(to)) {
        std::optional<SimWorld::TimePoint> arrival =
            world_.Arrival(machine_, target->machine_, false);
        // Each target draws its own arrival, so one copy of a broadcast can be lost while the
        // others get through.
        if (!arrival)
            continue;
        // The delivery keeps the address, not the socket, and looks it up again on arrival, since
        // the target may have closed by then. It captures the world rather than this, so the
        // sender may be gone too.
        asio::ip::udp::endpoint there = target->at_;
        SimWorld& world = world_;
        world_.At(*arrival, target->machine_.to_uint(),
                  [&world, there, from = at_,
                   bytes = std::vector(datagram.begin(), datagram.end())](const asio::error_code&) {
                      for (SimDatagram* socket : world.FindDatagrams(there))
                          socket->Arrive(bytes, from);
                  });
    }
    return {};
}

void SimDatagram::Close() {
    if (bound_)
        world_.RemoveDatagram(at_);
    bound_ = false;
    arrived_.clear();
    // A pending receive ends with operation_aborted, posted so that the handler never runs inside
    // Close or the destructor.
    if (received_)
        asio::post(world_.Context(), [received = std::move(received_)] {
            received(asio::error::operation_aborted, 0);
        });
    received_ = nullptr;
}

void SimDatagram::Arrive(std::vector<std::uint8_t> datagram, const asio::ip::udp::endpoint& from) {
    arrived_.push_back({std::move(datagram), from});
    TryReceive();
}

// What does not fit is cut, as a real socket does.
void SimDatagram::TryReceive() {
    if (!received_ || arrived_.empty())
        return;
    Arrived next = std::move(arrived_.front());
    arrived_.pop_front();
    // A 100-byte datagram into a 64-byte buffer copies and reports 64; the other 36 go with the
    // popped entry.
    std::size_t size = std::min(next.bytes.size(), into_.size());
    std::copy_n(next.bytes.begin(), size, into_.begin());
    *sender_ = next.from;
    // Posting lets the handler start the next receive without recursing into this one; received_
    // is already cleared when it runs.
    asio::post(world_.Context(), [received = std::move(received_), size] { received({}, size); });
    received_ = nullptr;
}

} // namespace platform::net::sim
