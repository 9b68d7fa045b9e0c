#pragma once

#include "platform/net/Frames.h"
#include "platform/net/PeerSettings.h"
#include "platform/net/Types.h"

#include <array>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/steady_timer.hpp>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace platform::net {

// One TCP connection between two peers: length-prefixed frames in, a write queue out, a
// deadline for the handshake and heartbeats once it is done. A frame that is too long or does
// not parse, a read or write error, the end of the stream, the handshake deadline and silence
// past the limit all close the link and report it once; Close() by its owner reports nothing.
// Lives on the session's thread only; its pending operations keep it alive.
class Link : public std::enable_shared_from_this<Link> {
public:
    using FrameHandler = std::function<void(Link&, Frame&&)>;
    using CloseHandler = std::function<void(Link&)>;
    // Where the link's handshake stands, as its owner sees it.
    enum class Stage { Opening, AwaitingAdd, Queued, Admitting, ToHost, Meeting, Established };

    Link(asio::io_context& io, const PeerSettings& settings);
    Link(asio::ip::tcp::socket socket, const PeerSettings& settings);

    void SetHandlers(FrameHandler onFrame, CloseHandler onClosed);
    // An accepted link starts reading; Connect() starts once connected. Frames sent before
    // that wait in the queue.
    void Start();
    void Connect(const asio::ip::tcp::endpoint& to);
    void Send(const Frame& frame);
    void SendEncoded(std::span<const std::uint8_t> frame);
    // Sends the last frame and closes once it is written; nothing is reported any more.
    void SendAndClose(const Frame& frame);
    // The handshake is done: the deadline ends and the heartbeats start.
    void Establish();
    void Close();
    // As if the machine vanished: reads, writes and heartbeats stop, the socket stays open.
    void Freeze();

    bool IsOpen() const { return !closed_; }
    // Closed by its handshake deadline.
    bool TimedOut() const { return timedOut_; }
    asio::ip::address_v4 RemoteAddress() const { return remote_; }

    PlayerId player = 0;
    Stage stage = Stage::Opening;

private:
    void ArmDeadline();
    void BeginReading();
    void ReadHeader();
    void ReadBody(std::size_t length);
    void Dispatch();
    void Flush();
    void Tick();
    void Fail();

    asio::ip::tcp::socket socket_;
    asio::steady_timer deadline_;
    asio::steady_timer heartbeat_;
    PeerSettings settings_;
    FrameHandler onFrame_;
    CloseHandler onClosed_;
    asio::ip::address_v4 remote_;
    std::array<std::uint8_t, kFrameHeaderSize> header_{};
    std::vector<std::uint8_t> body_;
    std::vector<std::uint8_t> pending_;
    std::vector<std::uint8_t> writing_;
    std::chrono::steady_clock::time_point lastReceived_;
    bool connected_ = false;
    bool closing_ = false;
    bool closed_ = false;
    bool frozen_ = false;
    bool timedOut_ = false;
};

} // namespace platform::net
