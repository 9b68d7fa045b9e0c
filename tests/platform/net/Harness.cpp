// SPDX-License-Identifier: GPL-3.0-or-later
#include "Harness.h"

#include <algorithm>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace nettest {

const Guid kApp{0xC32C8EC1, 0x2406, 0x498C, {0x87, 0x30, 0x50, 0x8C, 0x4F, 0xA1, 0x1C, 0xF3}};
const Guid kOtherApp{0x12345678, 0x9ABC, 0xDEF0, {1, 2, 3, 4, 5, 6, 7, 8}};

ApplicationDescription Description(const Guid& application) {
    ApplicationDescription d;
    d.flags = DPNSESSION_MIGRATE_HOST | DPNSESSION_NODPNSVR;
    d.application = application;
    d.maxPlayers = 4;
    return d;
}

PlayerData Record(const std::string& text) {
    PlayerData data;
    for (char c : text)
        data.bytes[data.size++] = static_cast<std::uint8_t>(c);
    return data;
}

PeerSettings TestSettings() {
    return {std::chrono::milliseconds(100), std::chrono::milliseconds(3000),
            std::chrono::milliseconds(3000)};
}

void EventLog::Add(const Event& event) {
    {
        std::lock_guard lock(mutex_);
        events_.push_back(event);
        ++counts_[event.index()];
    }
    changed_.notify_all();
}

std::vector<Event> EventLog::Snapshot() const {
    std::lock_guard lock(mutex_);
    return events_;
}

bool EventLog::WaitFor(const std::function<bool(const std::vector<Event>&)>& done,
                       std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return done(events_); });
}

TestPeer::TestPeer(const PeerSettings& settings) {
    peer.Initialize([this](const Event& e) { log.Add(e); }, settings);
}

void TestPeer::Restart(const PeerSettings& settings) {
    peer.Close();
    peer.Initialize([this](const Event& e) { log.Add(e); }, settings);
}

void TestPeer::Host() {
    if (FAILED(peer.Host(Description(), 0, "127.0.0.1")))
        throw std::runtime_error("hosting failed");
    if (!log.WaitForCount<CreatePlayer>(1))
        throw std::runtime_error("no local player");
}

HRESULT TestPeer::Join(const TestPeer& host) {
    return JoinAt(host.Port());
}

HRESULT TestPeer::JoinAt(std::uint16_t port, const std::string& address) {
    std::size_t before = log.All<ConnectComplete>().size();
    Handle handle = 0;
    if (HRESULT hr = peer.Connect(Description(), address, port, &handle); FAILED(hr))
        return hr;
    if (!log.WaitForCount<ConnectComplete>(before + 1))
        return E_FAIL;
    return log.All<ConnectComplete>().back().result;
}

std::uint16_t TestPeer::Port() const {
    std::vector<Endpoint> addresses;
    peer.GetLocalHostAddresses(&addresses);
    return addresses.empty() ? 0 : addresses.front().port;
}

// The local player of the latest session.
PlayerId TestPeer::LocalId() const {
    PlayerId id = 0;
    for (const CreatePlayer& c : log.All<CreatePlayer>())
        if (c.flags & DPNPLAYER_LOCAL)
            id = c.id;
    return id;
}

std::set<PlayerId> LivePlayers(const std::vector<Event>& events) {
    std::set<PlayerId> players;
    for (const Event& e : events) {
        if (auto* c = std::get_if<CreatePlayer>(&e))
            players.insert(c->id);
        if (auto* d = std::get_if<DestroyPlayer>(&e))
            players.erase(d->id);
    }
    return players;
}

std::size_t ReceivedCount(const std::vector<Event>& events, PlayerId sender) {
    return static_cast<std::size_t>(std::ranges::count_if(events, [sender](const Event& e) {
        auto* r = std::get_if<Receive>(&e);
        return r && r->sender == sender;
    }));
}

std::set<PlayerId> TestPeer::Players() const {
    return LivePlayers(log.Snapshot());
}

bool TestPeer::WaitForPlayers(std::size_t count) const {
    return log.WaitFor([&](const std::vector<Event>& e) { return LivePlayers(e).size() == count; });
}

std::vector<Bytes> TestPeer::ReceivedFrom(PlayerId sender) const {
    std::vector<Bytes> got;
    for (const Receive& r : log.All<Receive>())
        if (r.sender == sender)
            got.push_back(r.data);
    return got;
}

bool TestPeer::WaitForReceived(PlayerId sender, std::size_t count) const {
    return log.WaitFor(
        [&](const std::vector<Event>& events) { return ReceivedCount(events, sender) >= count; });
}

namespace {

sockaddr_in Loopback(std::uint16_t port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

} // namespace

RawClient::RawClient(std::uint16_t port, int receiveBuffer) : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
    // Set before connecting, so that the window offered to the peer is small from the start.
    if (receiveBuffer > 0 &&
        setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer) != 0)
        throw std::runtime_error("raw receive buffer not set");
    sockaddr_in to = Loopback(port);
    if (connect(fd_, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0)
        throw std::runtime_error("raw connect failed");
}

RawClient::~RawClient() {
    close(fd_);
}

void RawClient::Write(const Bytes& bytes) {
    if (send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(bytes.size()))
        throw std::runtime_error("raw send failed");
}

bool RawClient::ReadExactly(std::uint8_t* to, std::size_t size, std::chrono::milliseconds timeout) {
    auto until = std::chrono::steady_clock::now() + timeout;
    while (size > 0) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            until - std::chrono::steady_clock::now());
        pollfd p{fd_, POLLIN, 0};
        if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) != 1)
            return false;
        ssize_t got = recv(fd_, to, size, 0);
        if (got <= 0)
            return false;
        to += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

std::optional<Frame> RawClient::ReadFrame(std::chrono::milliseconds timeout) {
    std::array<std::uint8_t, kFrameHeaderSize> prefix{};
    if (!ReadExactly(prefix.data(), prefix.size(), timeout))
        return std::nullopt;
    std::optional<std::size_t> length = ReadFrameLength(prefix);
    if (!length)
        return std::nullopt;
    Bytes body(*length);
    if (!ReadExactly(body.data(), body.size(), timeout))
        return std::nullopt;
    return DecodeFrameBody(body);
}

PlayerId RawClient::JoinSession() {
    Write(JoinFrame{kApp, 1, Record("raw")});
    std::optional<Frame> welcome = ReadFrame();
    if (!welcome || !std::holds_alternative<WelcomeFrame>(*welcome))
        return 0;
    Write(ReadyFrame{});
    return std::get<WelcomeFrame>(*welcome).yourId;
}

bool RawClient::ClosedByPeer(std::chrono::milliseconds timeout) {
    auto until = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            until - std::chrono::steady_clock::now());
        pollfd p{fd_, POLLIN, 0};
        if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) != 1)
            return false;
        std::uint8_t drop[512];
        if (recv(fd_, drop, sizeof drop, 0) <= 0)
            return true;
    }
}

SilentListener::SilentListener() : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in at = Loopback(0);
    socklen_t size = sizeof at;
    if (bind(fd_, reinterpret_cast<sockaddr*>(&at), size) != 0 || listen(fd_, 8) != 0 ||
        getsockname(fd_, reinterpret_cast<sockaddr*>(&at), &size) != 0)
        throw std::runtime_error("no listener");
    port_ = ntohs(at.sin_port);
}

SilentListener::~SilentListener() {
    close(fd_);
}

} // namespace nettest
