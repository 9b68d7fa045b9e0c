// SPDX-License-Identifier: GPL-3.0-or-later
// The session layer's latency on loopback, in one run, beside bare asio TCP doing the same work
// (the floor): a 12-byte round trip between two peers, one message sent to all reaching three
// others, the time from Connect to the local player, and the time a vanished peer takes to be
// destroyed on the others. The floor runs on the same asio reactor as the session (async
// reads and writes, TCP_NODELAY, a thread per end), so the ratio is what the session adds.
// It prints a table and asserts nothing about time.
#include "platform/net/Peer.h"

#include <algorithm>
#include <array>
#include <asio/dispatch.hpp>
#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/read.hpp>
#include <asio/write.hpp>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <thread>
#include <vector>

namespace {

using namespace platform::net;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using tcp = asio::ip::tcp;

constexpr std::size_t kMessageSize = 12;
using Message = std::array<std::uint8_t, kMessageSize>;
constexpr Message kMessage = {'v', 'e', 'l', 'k', 'o', 'r', ' ', 'b', 'e', 'n', 'c', 'h'};

// Messages are measured in rounds, the floor and the session taking turns, so that a slow
// moment of the machine falls on both.
constexpr int kRounds = 5;
constexpr int kMessagesPerRound = 4000;
constexpr int kWarmUp = 1000;
constexpr int kJoins = 200;
constexpr int kDefaultVanishes = 5;
constexpr int kShortVanishes = 10;
// Only a lost message or a hung session waits this long.
constexpr auto kGiveUp = 30s;

double Micros(Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

// Nearest rank, of samples sorted.
double Percentile(const std::vector<double>& sorted, double p) {
    auto rank = static_cast<std::size_t>(std::ceil(p * static_cast<double>(sorted.size())));
    return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

struct Spread {
    std::size_t count = 0;
    double p50 = 0;
    double p99 = 0;
    double max = 0;
};

Spread SpreadOf(std::vector<double> samples) {
    if (samples.empty())
        return {};
    std::ranges::sort(samples);
    return {samples.size(), Percentile(samples, 0.50), Percentile(samples, 0.99), samples.back()};
}

// Sends one message at a time: when the last of its receivers has it, its time is a sample
// and the next one goes, from that receiver's thread.
class Pacer {
public:
    Pacer(int receivers, std::function<void()> send)
        : receivers_(receivers), send_(std::move(send)) {}

    // The times of count messages; fewer if one was lost.
    std::vector<double> Run(int count) {
        std::unique_lock lock(mutex_);
        samples_.clear();
        samples_.reserve(static_cast<std::size_t>(count));
        left_ = count;
        lock.unlock();
        SendNext();
        lock.lock();
        done_.wait_for(lock, kGiveUp, [&] { return left_ == 0; });
        left_ = 0;
        return samples_;
    }

    // From any receiver's thread.
    void Arrived() {
        if (arrived_.fetch_add(1) + 1 < receivers_)
            return;
        Clock::time_point now = Clock::now();
        std::unique_lock lock(mutex_);
        if (left_ == 0)
            return;
        samples_.push_back(Micros(now - sent_));
        if (--left_ == 0) {
            lock.unlock();
            done_.notify_all();
            return;
        }
        lock.unlock();
        SendNext();
    }

private:
    // The receivers' count publishes the time sent to the last of them.
    void SendNext() {
        sent_ = Clock::now();
        arrived_.store(0, std::memory_order_release);
        send_();
    }

    const int receivers_;
    std::function<void()> send_;
    std::atomic<int> arrived_{0};
    Clock::time_point sent_;
    std::mutex mutex_;
    std::condition_variable done_;
    std::vector<double> samples_;
    int left_ = 0;
};

// An io_context on a thread of its own, as the session has.
class Reactor {
public:
    Reactor() : thread_([this] { io.run(); }) {}
    ~Reactor() { Stop(); }
    // Before the sockets on it go.
    void Stop() {
        work_.reset();
        io.stop();
        if (thread_.joinable())
            thread_.join();
    }

    asio::io_context io;

private:
    asio::executor_work_guard<asio::io_context::executor_type> work_{io.get_executor()};
    std::thread thread_;
};

tcp::acceptor Listen(asio::io_context& io) {
    return tcp::acceptor(io, tcp::endpoint(asio::ip::address_v4::loopback(), 0));
}

tcp::socket Accept(tcp::acceptor& acceptor) {
    tcp::socket socket = acceptor.accept();
    socket.set_option(tcp::no_delay(true));
    return socket;
}

// A plain TCP client of 127.0.0.1 that reads 12-byte messages and can send them.
class PlainClient {
public:
    PlainClient(std::uint16_t port, std::function<void()> onMessage)
        : socket_(reactor_.io), onMessage_(std::move(onMessage)) {
        socket_.connect(tcp::endpoint(asio::ip::address_v4::loopback(), port));
        socket_.set_option(tcp::no_delay(true));
        asio::dispatch(reactor_.io, [this] { Read(); });
    }
    ~PlainClient() { reactor_.Stop(); }

    void Send() {
        asio::dispatch(reactor_.io, [this] {
            asio::async_write(socket_, asio::buffer(kMessage),
                              [](asio::error_code, std::size_t) {});
        });
    }

private:
    void Read() {
        asio::async_read(socket_, asio::buffer(in_), [this](asio::error_code ec, std::size_t) {
            if (ec)
                return;
            onMessage_();
            Read();
        });
    }

    Reactor reactor_;
    tcp::socket socket_;
    std::function<void()> onMessage_;
    Message in_{};
};

// The floor of the round trip: a server that writes back every 12 bytes it reads.
class EchoServer {
public:
    EchoServer() : acceptor_(Listen(reactor_.io)), socket_(reactor_.io) {}
    ~EchoServer() { reactor_.Stop(); }

    std::uint16_t Port() const { return acceptor_.local_endpoint().port(); }
    // After the client connected.
    void Start() {
        socket_ = Accept(acceptor_);
        asio::dispatch(reactor_.io, [this] { Echo(); });
    }

private:
    void Echo() {
        asio::async_read(socket_, asio::buffer(in_), [this](asio::error_code ec, std::size_t) {
            if (ec)
                return;
            asio::async_write(socket_, asio::buffer(in_), [this](asio::error_code e, std::size_t) {
                if (!e)
                    Echo();
            });
        });
    }

    Reactor reactor_;
    tcp::acceptor acceptor_;
    tcp::socket socket_;
    Message in_{};
};

// The floor of sending to all: a server that writes each message to three plain clients.
class FanOutServer {
public:
    FanOutServer() : acceptor_(Listen(reactor_.io)) {}
    ~FanOutServer() { reactor_.Stop(); }

    std::uint16_t Port() const { return acceptor_.local_endpoint().port(); }
    void Start(std::size_t clients) {
        for (std::size_t i = 0; i < clients; ++i)
            sockets_.push_back(Accept(acceptor_));
    }
    // The next message goes only when every client has the last, so the writes never queue.
    void Send() {
        asio::dispatch(reactor_.io, [this] {
            for (tcp::socket& s : sockets_)
                asio::write(s, asio::buffer(kMessage));
        });
    }

private:
    Reactor reactor_;
    tcp::acceptor acceptor_;
    std::vector<tcp::socket> sockets_;
};

ApplicationDescription Description() {
    ApplicationDescription d;
    d.flags = DPNSESSION_MIGRATE_HOST | DPNSESSION_NODPNSVR;
    d.application = {0xC32C8EC1, 0x2406, 0x498C, {0x87, 0x30, 0x50, 0x8C, 0x4F, 0xA1, 0x1C, 0xF3}};
    d.maxPlayers = 4;
    return d;
}

// The pacers send back to back, tens of thousands of messages a second where a game sends a
// handful: the read budget is lifted, so that the figures are the session's and not its pauses.
PeerSettings BackToBack() {
    PeerSettings settings;
    settings.readMessagesPerPeriod = std::numeric_limits<std::size_t>::max();
    settings.readBytesPerPeriod = std::numeric_limits<std::size_t>::max();
    return settings;
}

// A peer and what its handler saw: the players, when they were created and destroyed.
// Receives go straight to onReceive, on the session's thread, untouched by any lock.
class BenchPeer {
public:
    explicit BenchPeer(const PeerSettings& settings = {},
                       std::function<void(const Receive&)> onReceive = {})
        : onReceive_(std::move(onReceive)) {
        peer.Initialize([this](const Event& e) { OnEvent(e); }, settings);
    }
    // The session's thread goes before what its handler touches.
    ~BenchPeer() { peer.Close(); }

    void Host() {
        peer.Host(Description(), 0, "127.0.0.1");
        WaitForPlayers(1);
    }
    // The time from Connect to the local player's creation; empty if the join failed.
    std::optional<Clock::duration> Join(const BenchPeer& host) {
        std::vector<Endpoint> at;
        host.peer.GetLocalHostAddresses(&at);
        Handle handle = 0;
        Clock::time_point start = Clock::now();
        if (at.empty() ||
            FAILED(peer.Connect(Description(), "127.0.0.1", at.front().port, &handle)))
            return std::nullopt;
        std::unique_lock lock(mutex_);
        if (!changed_.wait_for(lock, kGiveUp, [&] { return joined_.has_value(); }))
            joined_ = DPNERR_TIMEDOUT;
        if (FAILED(*joined_) || localId_ == 0)
            return std::nullopt;
        return created_ - start;
    }
    // The end of the last join: S_OK, its failure, or DPNERR_TIMEDOUT when it never came.
    HRESULT JoinResult() const {
        std::lock_guard lock(mutex_);
        return joined_.value_or(DPNERR_TIMEDOUT);
    }
    PlayerId LocalId() const {
        std::lock_guard lock(mutex_);
        return localId_;
    }
    bool WaitForPlayers(std::size_t count) const {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, kGiveUp, [&] { return live_ == count; });
    }
    // When the player was destroyed here; empty if it was not in time.
    std::optional<Clock::time_point> WaitForDestroyed(PlayerId id) const {
        std::unique_lock lock(mutex_);
        if (!changed_.wait_for(lock, kGiveUp, [&] { return destroyed_.contains(id); }))
            return std::nullopt;
        return destroyed_.at(id);
    }

    Peer peer;

private:
    void OnEvent(const Event& event) {
        if (auto* r = std::get_if<Receive>(&event); r && onReceive_)
            return onReceive_(*r);
        Clock::time_point now = Clock::now();
        {
            std::lock_guard lock(mutex_);
            if (auto* c = std::get_if<CreatePlayer>(&event)) {
                ++live_;
                if (c->flags & DPNPLAYER_LOCAL) {
                    localId_ = c->id;
                    created_ = now;
                }
            } else if (auto* j = std::get_if<ConnectComplete>(&event)) {
                joined_ = j->result;
            } else if (auto* d = std::get_if<DestroyPlayer>(&event)) {
                --live_;
                destroyed_[d->id] = now;
            }
        }
        changed_.notify_all();
    }

    std::function<void(const Receive&)> onReceive_;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    PlayerId localId_ = 0;
    Clock::time_point created_;
    std::optional<HRESULT> joined_;
    std::size_t live_ = 0;
    std::map<PlayerId, Clock::time_point> destroyed_;
};

struct Comparison {
    std::vector<double> session;
    std::vector<double> floor;
};

// Warms both up, then measures them in turns.
Comparison Alternate(Pacer& session, Pacer& floor) {
    session.Run(kWarmUp);
    floor.Run(kWarmUp);
    Comparison c;
    for (int round = 0; round < kRounds; ++round) {
        std::vector<double> f = floor.Run(kMessagesPerRound);
        std::vector<double> s = session.Run(kMessagesPerRound);
        c.floor.insert(c.floor.end(), f.begin(), f.end());
        c.session.insert(c.session.end(), s.begin(), s.end());
    }
    return c;
}

// Two peers: b answers every message of a, a's answer is the sample. Beside an echo server.
Comparison RoundTrip() {
    std::unique_ptr<Pacer> pacer;
    BenchPeer a(BackToBack(), [&](const Receive&) { pacer->Arrived(); });
    BenchPeer b(BackToBack(), [&](const Receive& r) { b.peer.SendToPlayer(r.sender, r.data); });
    a.Host();
    b.Join(a);
    a.WaitForPlayers(2);
    PlayerId to = b.LocalId();
    pacer = std::make_unique<Pacer>(1, [&] { a.peer.SendToPlayer(to, kMessage); });

    EchoServer server;
    std::unique_ptr<Pacer> floorPacer;
    PlainClient client(server.Port(), [&] { floorPacer->Arrived(); });
    server.Start();
    floorPacer = std::make_unique<Pacer>(1, [&] { client.Send(); });

    Comparison c = Alternate(*pacer, *floorPacer);
    a.peer.Close();
    b.peer.Close();
    return c;
}

// Four peers in a mesh: a sends to all, the sample ends when the third of the others has it.
// Beside a server writing to three plain clients.
Comparison FanOut() {
    std::unique_ptr<Pacer> pacer;
    auto arrived = [&](const Receive&) { pacer->Arrived(); };
    BenchPeer a(BackToBack());
    std::array<std::unique_ptr<BenchPeer>, 3> others;
    a.Host();
    for (std::unique_ptr<BenchPeer>& other : others) {
        other = std::make_unique<BenchPeer>(BackToBack(), arrived);
        other->Join(a);
    }
    for (std::unique_ptr<BenchPeer>& other : others)
        other->WaitForPlayers(4);
    a.WaitForPlayers(4);
    pacer = std::make_unique<Pacer>(3, [&] { a.peer.SendToAll(kMessage, Peer::Loopback::No); });

    FanOutServer server;
    std::unique_ptr<Pacer> floorPacer;
    std::vector<std::unique_ptr<PlainClient>> clients;
    for (int i = 0; i < 3; ++i)
        clients.push_back(
            std::make_unique<PlainClient>(server.Port(), [&] { floorPacer->Arrived(); }));
    server.Start(clients.size());
    floorPacer = std::make_unique<Pacer>(3, [&] { server.Send(); });

    Comparison c = Alternate(*pacer, *floorPacer);
    for (std::unique_ptr<BenchPeer>& other : others)
        other->peer.Close();
    a.peer.Close();
    return c;
}

// Times in ms, and the results of the tries that gave none.
struct Samples {
    std::vector<double> ms;
    std::map<HRESULT, int> failed;
};

// A newcomer joins a session of members players and leaves again, joins times over.
Samples Joins(std::size_t members) {
    BenchPeer host;
    host.Host();
    std::vector<std::unique_ptr<BenchPeer>> others;
    for (std::size_t i = 1; i < members; ++i) {
        others.push_back(std::make_unique<BenchPeer>());
        others.back()->Join(host);
    }
    host.WaitForPlayers(members);
    Samples samples;
    for (int i = 0; i < kJoins; ++i) {
        BenchPeer newcomer;
        std::optional<Clock::duration> took = newcomer.Join(host);
        if (took)
            samples.ms.push_back(Micros(*took) / 1000.0);
        else
            ++samples.failed[newcomer.JoinResult()];
        // The host counts the newcomer only after the newcomer has its players; leaving before
        // that would let the next one find the session full.
        if (took)
            host.WaitForPlayers(members + 1);
        newcomer.peer.Close();
        host.WaitForPlayers(members);
    }
    return samples;
}

// In a mesh of four, the last peer's machine vanishes; the sample ends when the third of the
// others has destroyed its player. It vanishes at a random moment of the heartbeats' period, not
// just after the join's first heartbeat.
Samples Vanishes(const PeerSettings& settings, int count) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> phase(0,
                                             static_cast<int>(settings.heartbeatInterval.count()));
    BenchPeer host(settings);
    host.Host();
    std::array<std::unique_ptr<BenchPeer>, 2> stay;
    for (std::unique_ptr<BenchPeer>& p : stay) {
        p = std::make_unique<BenchPeer>(settings);
        p->Join(host);
    }
    Samples samples;
    for (int i = 0; i < count; ++i) {
        BenchPeer gone(settings);
        gone.Join(host);
        PlayerId id = gone.LocalId();
        if (!host.WaitForPlayers(4) || !stay[0]->WaitForPlayers(4) || !stay[1]->WaitForPlayers(4)) {
            ++samples.failed[gone.JoinResult()];
            continue;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(phase(random)));
        Clock::time_point start = Clock::now();
        gone.peer.Freeze();
        Clock::time_point last = start;
        bool all = true;
        for (BenchPeer* p : {&host, stay[0].get(), stay[1].get()}) {
            std::optional<Clock::time_point> at = p->WaitForDestroyed(id);
            all = all && at;
            last = std::max(last, at.value_or(last));
        }
        if (all)
            samples.ms.push_back(Micros(last - start) / 1000.0);
        else
            ++samples.failed[DPNERR_TIMEDOUT];
        gone.peer.Close();
    }
    return samples;
}

void PrintCompared(const char* what, const Comparison& c) {
    Spread s = SpreadOf(c.session);
    Spread f = SpreadOf(c.floor);
    std::printf("%-34s %6zu %9.1f %9.1f %9.1f %9.1f %7.2f %7.2f\n", what, s.count, s.p50, s.p99,
                f.p50, f.p99, f.p50 > 0 ? s.p50 / f.p50 : 0.0, f.p99 > 0 ? s.p99 / f.p99 : 0.0);
}

void PrintAlone(const char* what, const Samples& samples) {
    Spread s = SpreadOf(samples.ms);
    std::printf("%-34s %6zu %9.2f %9.2f   max %.2f", what, s.count, s.p50, s.p99, s.max);
    for (auto [result, count] : samples.failed)
        std::printf("; %d failed with 0x%08X", count, static_cast<unsigned>(result));
    std::printf("\n");
}

} // namespace

int main() {
    std::printf("loopback, %zu-byte messages; floor: bare asio TCP in this run; x: session / "
                "floor\n\n",
                kMessageSize);
    std::printf("%-34s %6s %9s %9s %9s %9s %7s %7s\n", "us", "n", "p50", "p99", "floor p50",
                "floor p99", "x p50", "x p99");
    PrintCompared("round trip, 2 peers", RoundTrip());
    PrintCompared("send to all, reaches 3 others", FanOut());

    std::printf("\n%-34s %6s %9s %9s\n", "ms", "n", "p50", "p99");
    PrintAlone("Connect to local player, 1st join", Joins(1));
    PrintAlone("Connect to local player, 4th join", Joins(3));
    PeerSettings fast;
    fast.heartbeatInterval = 50ms;
    fast.silenceLimit = 500ms;
    PrintAlone("vanished, destroyed (50/500 ms)", Vanishes(fast, kShortVanishes));
    PrintAlone("vanished, destroyed (500/3000 ms)", Vanishes({}, kDefaultVanishes));
    return 0;
}
