// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <asio/io_context.hpp>
#include <asio/ip/address_v4.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/ip/udp.hpp>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace platform::net::sim {

class SimAcceptor;
class SimDatagram;
struct Wire;

// One direction between two machines.
struct PathSettings {
    std::chrono::microseconds delay{1000};
    // Each chunk takes up to this much longer, drawn from the world's seed.
    std::chrono::microseconds jitter{0};
    // A lost segment is sent again after a retransmission time-out; a lost datagram is gone.
    unsigned lossPercent = 0;
};

// Machines on one simulated LAN, run in one thread on a simulated clock: the clock jumps to the
// next due event as soon as nothing is left to run, so a party takes no real time. Every
// delay, jitter and loss is drawn from one seeded generator in the order events happen, so a
// seed decides the whole run; what crosses the wires is written to the trace.
class SimWorld {
public:
    using TimePoint = std::chrono::steady_clock::time_point;
    using Duration = std::chrono::steady_clock::duration;
    using EventId = std::uint64_t;
    // The retransmission time-out of a lost segment.
    static constexpr std::chrono::milliseconds kRetransmit{200};

    explicit SimWorld(std::uint64_t seed);
    ~SimWorld();
    SimWorld(const SimWorld&) = delete;
    SimWorld& operator=(const SimWorld&) = delete;

    asio::io_context& Context() { return io_; }
    TimePoint Now() const { return now_; }
    std::uint64_t Random(std::uint64_t bound);

    // What an event does: given no error when it falls due, operation_aborted when cancelled.
    using Action = std::function<void(const asio::error_code&)>;

    // owner: the machine the event runs on, which a freeze holds; 0 for none. The world owns
    // the action until it runs, as a context owns its pending handlers.
    EventId At(TimePoint when, std::uint32_t owner, Action what);
    // A pending event runs at once as cancelled, through the context; nothing once it has run.
    void Cancel(EventId id);
    // Runs what is posted and what falls due until done() holds; false when it does not within
    // limit of simulated time, or when nothing is left to happen.
    bool RunUntil(const std::function<bool()>& done, Duration limit);
    void RunFor(Duration span);

    void SetPath(const asio::ip::address_v4& from, const asio::ip::address_v4& to,
                 PathSettings settings);
    // Nothing crosses between a and b any more, in either direction.
    void Cut(const asio::ip::address_v4& a, const asio::ip::address_v4& b);
    // As if the machine stopped: nothing reaches it or leaves it, and its timers do not fire.
    void Freeze(const asio::ip::address_v4& machine);
    // The next chunk written from one machine to the other vanishes, as if it was never sent:
    // the mutation a test uses to show that the run notices a lost frame.
    void DropNextWrite(const asio::ip::address_v4& from, const asio::ip::address_v4& to);
    // Whether the chunk written now from one machine to the other is the one to drop.
    bool TakeDrop(const asio::ip::address_v4& from, const asio::ip::address_v4& to);
    // When something sent now from one machine reaches the other; nothing when it never does.
    std::optional<TimePoint> Arrival(const asio::ip::address_v4& from,
                                     const asio::ip::address_v4& to, bool reliable);
    bool Frozen(const asio::ip::address_v4& machine) const;

    std::uint16_t EphemeralPort();
    bool AddAcceptor(const asio::ip::tcp::endpoint& at, SimAcceptor* acceptor);
    void RemoveAcceptor(const asio::ip::tcp::endpoint& at);
    SimAcceptor* FindAcceptor(const asio::ip::tcp::endpoint& at) const;
    bool AddDatagram(const asio::ip::udp::endpoint& at, SimDatagram* socket);
    void RemoveDatagram(const asio::ip::udp::endpoint& at);
    // The sockets a datagram to at reaches: every machine's on that port for a broadcast.
    std::vector<SimDatagram*> FindDatagrams(const asio::ip::udp::endpoint& at) const;
    // Wires whose ends may still wait for a read when the world ends.
    void AddWire(const std::shared_ptr<Wire>& wire);

    void Trace(const std::string& line);
    const std::vector<std::string>& TraceLines() const { return trace_; }

private:
    struct Event {
        std::uint32_t owner;
        Action what;
    };
    using Key = std::pair<TimePoint, EventId>;
    using Pair = std::pair<std::uint32_t, std::uint32_t>;

    void Drain();
    bool Blocked(const Pair& path) const;

    std::mt19937_64 random_;
    TimePoint now_{};
    EventId nextId_ = 1;
    std::map<Key, Event> events_;
    std::map<EventId, TimePoint> due_;
    // Events of frozen machines that fell due: they never run.
    std::map<EventId, Event> held_;
    std::map<Pair, PathSettings> paths_;
    std::set<Pair> cut_;
    std::set<Pair> dropNext_;
    std::set<std::uint32_t> frozen_;
    std::uint16_t nextPort_ = 40000;
    std::map<asio::ip::tcp::endpoint, SimAcceptor*> acceptors_;
    std::map<asio::ip::udp::endpoint, SimDatagram*> datagrams_;
    std::vector<std::weak_ptr<Wire>> wires_;
    std::vector<std::string> trace_;
    // Last, so that it goes first: the handlers it still holds may end streams and timers that
    // tell the world.
    asio::io_context io_;
};

} // namespace platform::net::sim
