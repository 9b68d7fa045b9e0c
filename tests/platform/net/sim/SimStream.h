// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SimWorld.h"
#include "platform/net/Stream.h"

#include <array>
#include <memory>
#include <vector>

namespace platform::net::sim {

// A connection between two machines, as both ends see it. Each direction keeps its order:
// nothing overtakes what was sent before it on the same wire.
struct Wire {
    struct End {
        asio::ip::tcp::endpoint at;
        // Arrived, not read yet.
        std::vector<std::uint8_t> inbox;
        // The other end's FIN has arrived.
        bool ended = false;
        bool closed = false;
        bool sendShut = false;
        // Nothing arrives here before this.
        SimWorld::TimePoint lastArrival{};
        std::span<std::uint8_t> into;
        Stream::Done reading;
    };

    // Reads still waiting when the world ends hold their links.
    void DropWaiting();

    std::array<End, 2> ends;
    // The connect has reached its acceptor.
    bool connected = false;
};

// One end of a wire; the connecting end is 0, the accepted one 1.
class SimStream : public Stream {
public:
    // A stream that connects from local.
    SimStream(SimWorld& world, const asio::ip::address_v4& local);
    SimStream(SimWorld& world, std::shared_ptr<Wire> wire, int side);
    ~SimStream() override;

    void Connect(const asio::ip::tcp::endpoint& to, Done done) override;
    void Read(std::span<std::uint8_t> into, Done done) override;
    void Write(std::span<const std::uint8_t> from, Done done) override;
    std::optional<asio::ip::tcp::endpoint> Remote() const override;
    void ShutdownSend() override;
    void Close() override;
    bool PeerHasClosed() override { return wire_ && Mine().ended; }

private:
    Wire::End& Mine() { return wire_->ends[side_]; }
    Wire::End& Theirs() { return wire_->ends[1 - side_]; }
    void Post(Done done, asio::error_code ec);
    void SendEnd();
    static void Answer(SimWorld& world, const std::shared_ptr<Wire>& wire, Done done,
                       asio::error_code ec);
    static void TryRead(SimWorld& world, Wire::End& end);

    SimWorld& world_;
    asio::ip::address_v4 local_;
    std::shared_ptr<Wire> wire_;
    int side_ = 0;
};

} // namespace platform::net::sim
