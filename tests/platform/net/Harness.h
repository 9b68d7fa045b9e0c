// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/net/Frames.h"
#include "platform/net/Peer.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace nettest {

using namespace platform::net;
using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

extern const Guid kApp;
extern const Guid kOtherApp;
// The application, at most 4 players.
ApplicationDescription Description(const Guid& application = kApp);
PlayerData Record(const std::string& text);

// Players created and not destroyed in these events.
std::set<PlayerId> LivePlayers(const std::vector<Event>& events);
// The messages from sender in these events.
std::size_t ReceivedCount(const std::vector<Event>& events, PlayerId sender);

// Heartbeats every 100 ms; silence and handshakes limited to 3 s, which no test reaches unless
// it means to.
PeerSettings TestSettings();

// Every event a peer's handler saw, in order; waits are bounded and wait for a condition.
class EventLog {
public:
    void Add(const Event& event);
    std::vector<Event> Snapshot() const;
    bool WaitFor(const std::function<bool(const std::vector<Event>&)>& done,
                 std::chrono::milliseconds timeout = 10s) const;

    template <class E> std::vector<E> All() const {
        std::vector<E> found;
        for (const Event& e : Snapshot())
            if (auto* x = std::get_if<E>(&e))
                found.push_back(*x);
        return found;
    }
    // Waits until count events of kind E have come, counted as they come: bursts are long.
    template <class E>
    bool WaitForCount(std::size_t count, std::chrono::milliseconds timeout = 10s) const {
        std::size_t kind = Event(E{}).index();
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, timeout, [&] { return counts_[kind] >= count; });
    }

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<Event> events_;
    std::array<std::size_t, std::variant_size_v<Event>> counts_{};
};

// A peer with its log; the log outlives the peer's thread.
struct TestPeer {
    explicit TestPeer(const PeerSettings& settings = TestSettings());
    void Restart(const PeerSettings& settings = TestSettings());

    // Hosts on a free port of 127.0.0.1 and waits for the local player.
    void Host();
    // Joins host and waits for the end of the connect; returns its result.
    HRESULT Join(const TestPeer& host);
    HRESULT JoinAt(std::uint16_t port, const std::string& address = "127.0.0.1");
    std::uint16_t Port() const;
    PlayerId LocalId() const;
    // Players created and not destroyed since.
    std::set<PlayerId> Players() const;
    bool WaitForPlayers(std::size_t count) const;
    // The data of every message received from sender, in order.
    std::vector<Bytes> ReceivedFrom(PlayerId sender) const;
    // Waits until count messages in all have come from sender.
    bool WaitForReceived(PlayerId sender, std::size_t count) const;

    EventLog log;
    Peer peer;
};

// A plain TCP client on 127.0.0.1 for feeding a peer bytes it did not expect.
class RawClient {
public:
    // receiveBuffer: the socket's receive buffer in bytes, 0 for the system's own.
    explicit RawClient(std::uint16_t port, int receiveBuffer = 0);
    ~RawClient();
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    void Write(const Bytes& bytes);
    void Write(const Frame& frame) { Write(EncodeFrame(frame)); }
    std::optional<Frame> ReadFrame(std::chrono::milliseconds timeout = 10s);
    // Joins the session of the peer it is connected to (join, welcome, ready) and returns the
    // id it was given, or 0 when the peer did not welcome it.
    PlayerId JoinSession();
    // Reads and drops until the peer closes; false if it did not within the time-out.
    bool ClosedByPeer(std::chrono::milliseconds timeout = 10s);

private:
    bool ReadExactly(std::uint8_t* to, std::size_t size, std::chrono::milliseconds timeout);
    int fd_ = -1;
};

// A TCP port of 127.0.0.1 that somebody else listens on, silent.
class SilentListener {
public:
    SilentListener();
    ~SilentListener();
    std::uint16_t Port() const { return port_; }

private:
    int fd_ = -1;
    std::uint16_t port_ = 0;
};

} // namespace nettest
