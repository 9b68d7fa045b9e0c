// SPDX-License-Identifier: GPL-3.0-or-later
#include "SimStream.h"

#include "SimAcceptor.h"

#include <algorithm>
#include <asio/error.hpp>
#include <asio/post.hpp>

namespace platform::net::sim {

void Wire::DropWaiting() {
    for (End& end : ends)
        end.reading = nullptr;
}

SimStream::SimStream(SimWorld& world, const asio::ip::address_v4& local)
    : world_(world), local_(local) {}

SimStream::SimStream(SimWorld& world, std::shared_ptr<Wire> wire, int side)
    : world_(world), local_(wire->ends[side].at.address().to_v4()), wire_(std::move(wire)),
      side_(side) {}

SimStream::~SimStream() {
    Close();
}

// The handshake takes a round trip; a machine nobody listens on refuses after one, and a
// path that carries nothing leaves the connect waiting for the link's deadline.
void SimStream::Connect(const asio::ip::tcp::endpoint& to, Done done) {
    wire_ = std::make_shared<Wire>();
    world_.AddWire(wire_);
    Mine().at = {local_, world_.EphemeralPort()};
    Theirs().at = to;
    std::optional<SimWorld::TimePoint> syn = world_.Arrival(local_, to.address().to_v4(), true);
    if (!syn)
        return;
    Theirs().lastArrival = *syn;
    SimWorld& world = world_;
    world_.At(*syn, to.address().to_v4().to_uint(),
              [&world, wire = wire_, done, to](const asio::error_code&) {
                  SimAcceptor* acceptor = world.FindAcceptor(to);
                  if (!acceptor)
                      return Answer(world, wire, done, asio::error::connection_refused);
                  wire->connected = true;
                  acceptor->Accept(std::make_unique<SimStream>(world, wire, 1));
                  Answer(world, wire, done, {});
              });
}

// Runs where the connect arrived, when the connecting stream may be gone already: only the
// wire is sure.
void SimStream::Answer(SimWorld& world, const std::shared_ptr<Wire>& wire, Done done,
                       asio::error_code ec) {
    Wire::End& client = wire->ends[0];
    std::optional<SimWorld::TimePoint> back =
        world.Arrival(wire->ends[1].at.address().to_v4(), client.at.address().to_v4(), true);
    if (!back)
        return;
    client.lastArrival = std::max(client.lastArrival, *back);
    world.At(client.lastArrival, client.at.address().to_v4().to_uint(),
             [&world, wire, done, ec](const asio::error_code&) {
                 if (!wire->ends[0].closed)
                     asio::post(world.Context(), [done, ec] { done(ec); });
             });
}

void SimStream::Read(std::span<std::uint8_t> into, Done done) {
    if (!wire_ || Mine().closed)
        return Post(std::move(done), asio::error::bad_descriptor);
    Mine().into = into;
    Mine().reading = std::move(done);
    TryRead(world_, Mine());
}

void SimStream::TryRead(SimWorld& world, Wire::End& end) {
    if (!end.reading)
        return;
    asio::error_code ec;
    if (end.inbox.size() >= end.into.size()) {
        std::copy_n(end.inbox.begin(), end.into.size(), end.into.begin());
        end.inbox.erase(end.inbox.begin(),
                        end.inbox.begin() + static_cast<std::ptrdiff_t>(end.into.size()));
    } else if (end.ended) {
        ec = asio::error::eof;
    } else {
        return;
    }
    asio::post(world.Context(), [done = std::move(end.reading), ec] { done(ec); });
    end.reading = nullptr;
}

// Handed to the network at once; the bytes arrive in order after the path's delay, and a
// frozen or cut path swallows them.
void SimStream::Write(std::span<const std::uint8_t> from, Done done) {
    if (!wire_ || Mine().closed || Mine().sendShut)
        return Post(std::move(done), asio::error::broken_pipe);
    auto here = Mine().at.address().to_v4();
    auto there = Theirs().at.address().to_v4();
    std::optional<SimWorld::TimePoint> arrival = world_.Arrival(here, there, true);
    if (world_.TakeDrop(here, there))
        arrival.reset();
    world_.Trace(Mine().at.address().to_string() + ":" + std::to_string(Mine().at.port()) + " > " +
                 Theirs().at.address().to_string() + ":" + std::to_string(Theirs().at.port()) +
                 " " + std::to_string(from.size()) + (arrival ? "" : " lost"));
    if (arrival) {
        Wire::End& end = Theirs();
        end.lastArrival = std::max(end.lastArrival, *arrival);
        std::vector<std::uint8_t> bytes(from.begin(), from.end());
        SimWorld& world = world_;
        world_.At(end.lastArrival, there.to_uint(),
                  [&world, &end, wire = wire_, bytes = std::move(bytes)](const asio::error_code&) {
                      if (end.closed)
                          return;
                      end.inbox.insert(end.inbox.end(), bytes.begin(), bytes.end());
                      TryRead(world, end);
                  });
    }
    Post(std::move(done), {});
}

std::optional<asio::ip::tcp::endpoint> SimStream::Remote() const {
    if (!wire_ || !wire_->connected)
        return std::nullopt;
    return wire_->ends[1 - side_].at;
}

void SimStream::ShutdownSend() {
    if (!wire_ || Mine().sendShut || Mine().closed)
        return;
    Mine().sendShut = true;
    SendEnd();
}

// The kernel ends the stream for us, as it does when a process closes or dies.
void SimStream::Close() {
    if (!wire_ || Mine().closed)
        return;
    if (!Mine().sendShut)
        ShutdownSend();
    Mine().closed = true;
    Mine().inbox.clear();
    if (Mine().reading) {
        Post(std::move(Mine().reading), asio::error::operation_aborted);
        Mine().reading = nullptr;
    }
}

void SimStream::SendEnd() {
    auto there = Theirs().at.address().to_v4();
    std::optional<SimWorld::TimePoint> arrival =
        world_.Arrival(Mine().at.address().to_v4(), there, true);
    if (!arrival)
        return;
    Wire::End& end = Theirs();
    end.lastArrival = std::max(end.lastArrival, *arrival);
    SimWorld& world = world_;
    world_.At(end.lastArrival, there.to_uint(),
              [&world, &end, wire = wire_](const asio::error_code&) {
                  end.ended = true;
                  TryRead(world, end);
              });
}

void SimStream::Post(Done done, asio::error_code ec) {
    asio::post(world_.Context(), [done = std::move(done), ec] { done(ec); });
}

} // namespace platform::net::sim
