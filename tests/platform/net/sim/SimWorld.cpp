// SPDX-License-Identifier: GPL-3.0-or-later
#include "SimWorld.h"

#include "SimStream.h"

#include <algorithm>
#include <asio/error.hpp>
#include <asio/post.hpp>

namespace platform::net::sim {

namespace {

std::uint32_t Id(const asio::ip::address_v4& address) {
    return address.to_uint();
}

} // namespace

SimWorld::SimWorld(std::uint64_t seed) : random_(seed) {}

// What still waits holds streams and timers that call back into the world as they go: the
// queues are emptied first, through locals.
SimWorld::~SimWorld() {
    for (const std::weak_ptr<Wire>& weak : wires_)
        if (std::shared_ptr<Wire> wire = weak.lock())
            wire->DropWaiting();
    std::map<Key, Event> events = std::move(events_);
    std::map<EventId, Event> held = std::move(held_);
    events_.clear();
    held_.clear();
    due_.clear();
    events.clear();
    held.clear();
}

std::uint64_t SimWorld::Random(std::uint64_t bound) {
    return bound == 0 ? 0 : random_() % bound;
}

SimWorld::EventId SimWorld::At(TimePoint when, std::uint32_t owner, Action what) {
    EventId id = nextId_++;
    when = std::max(when, now_);
    events_.emplace(Key{when, id}, Event{owner, std::move(what)});
    due_.emplace(id, when);
    return id;
}

void SimWorld::Cancel(EventId id) {
    Action what;
    if (auto at = due_.find(id); at != due_.end()) {
        auto node = events_.extract(Key{at->second, id});
        what = std::move(node.mapped().what);
        due_.erase(at);
    } else if (auto held = held_.find(id); held != held_.end()) {
        what = std::move(held->second.what);
        held_.erase(held);
    }
    if (what)
        asio::post(io_, [what = std::move(what)] { what(asio::error::operation_aborted); });
}

bool SimWorld::RunUntil(const std::function<bool()>& done, Duration limit) {
    const TimePoint end = now_ + limit;
    for (;;) {
        Drain();
        if (done())
            return true;
        if (events_.empty() || events_.begin()->first.first > end)
            return false;
        auto node = events_.extract(events_.begin());
        EventId id = node.key().second;
        due_.erase(id);
        now_ = node.key().first;
        if (frozen_.contains(node.mapped().owner)) {
            held_.emplace(id, std::move(node.mapped()));
            continue;
        }
        node.mapped().what({});
    }
}

void SimWorld::RunFor(Duration span) {
    const TimePoint end = now_ + span;
    RunUntil([] { return false; }, span);
    now_ = std::max(now_, end);
}

// Handlers post others; poll() stops the context once it runs out, so it is restarted.
void SimWorld::Drain() {
    do
        io_.restart();
    while (io_.poll() != 0);
}

void SimWorld::SetPath(const asio::ip::address_v4& from, const asio::ip::address_v4& to,
                       PathSettings settings) {
    paths_[{Id(from), Id(to)}] = settings;
}

void SimWorld::Cut(const asio::ip::address_v4& a, const asio::ip::address_v4& b) {
    Trace("cut " + a.to_string() + " " + b.to_string());
    cut_.insert({Id(a), Id(b)});
    cut_.insert({Id(b), Id(a)});
}

void SimWorld::Freeze(const asio::ip::address_v4& machine) {
    Trace("freeze " + machine.to_string());
    frozen_.insert(Id(machine));
}

void SimWorld::DropNextWrite(const asio::ip::address_v4& from, const asio::ip::address_v4& to) {
    dropNext_.insert({Id(from), Id(to)});
}

bool SimWorld::TakeDrop(const asio::ip::address_v4& from, const asio::ip::address_v4& to) {
    return dropNext_.erase({Id(from), Id(to)}) != 0;
}

bool SimWorld::Blocked(const Pair& path) const {
    return cut_.contains(path) || frozen_.contains(path.first) || frozen_.contains(path.second);
}

std::optional<SimWorld::TimePoint>
SimWorld::Arrival(const asio::ip::address_v4& from, const asio::ip::address_v4& to, bool reliable) {
    Pair path{Id(from), Id(to)};
    if (Blocked(path))
        return std::nullopt;
    PathSettings settings;
    if (auto at = paths_.find(path); at != paths_.end())
        settings = at->second;
    Duration delay = settings.delay;
    delay += std::chrono::microseconds(Random(settings.jitter.count() + 1));
    if (Random(100) < settings.lossPercent) {
        if (!reliable)
            return std::nullopt;
        delay += kRetransmit;
    }
    return now_ + delay;
}

bool SimWorld::Frozen(const asio::ip::address_v4& machine) const {
    return frozen_.contains(Id(machine));
}

std::uint16_t SimWorld::EphemeralPort() {
    return nextPort_++;
}

bool SimWorld::AddAcceptor(const asio::ip::tcp::endpoint& at, SimAcceptor* acceptor) {
    return acceptors_.emplace(at, acceptor).second;
}

void SimWorld::RemoveAcceptor(const asio::ip::tcp::endpoint& at) {
    acceptors_.erase(at);
}

SimAcceptor* SimWorld::FindAcceptor(const asio::ip::tcp::endpoint& at) const {
    auto found = acceptors_.find(at);
    return found == acceptors_.end() ? nullptr : found->second;
}

bool SimWorld::AddDatagram(const asio::ip::udp::endpoint& at, SimDatagram* socket) {
    return datagrams_.emplace(at, socket).second;
}

void SimWorld::RemoveDatagram(const asio::ip::udp::endpoint& at) {
    datagrams_.erase(at);
}

std::vector<SimDatagram*> SimWorld::FindDatagrams(const asio::ip::udp::endpoint& at) const {
    std::vector<SimDatagram*> found;
    for (const auto& [bound, socket] : datagrams_)
        if (bound.port() == at.port() &&
            (bound.address() == at.address() || at.address() == asio::ip::address_v4::broadcast()))
            found.push_back(socket);
    return found;
}

void SimWorld::AddWire(const std::shared_ptr<Wire>& wire) {
    std::erase_if(wires_, [](const std::weak_ptr<Wire>& w) { return w.expired(); });
    wires_.push_back(wire);
}

void SimWorld::Trace(const std::string& line) {
    auto us = std::chrono::duration_cast<std::chrono::microseconds>(now_.time_since_epoch());
    trace_.push_back(std::to_string(us.count()) + " " + line);
}

} // namespace platform::net::sim
