// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/net/Frames.h"
#include "platform/net/Network.h"
#include "platform/net/PeerSettings.h"
#include "platform/net/Types.h"

#include <array>
#include <asio/ip/address.hpp>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace platform::net {

// One stream between two peers: length-prefixed frames in, a write queue out, a
// deadline for the handshake and heartbeats once it is done. A frame that is too long or does
// not parse, a read or write error, the end of the stream, the handshake deadline, silence
// past the limit and a write queue past its bound all close the link and report it once;
// Close() by its owner reports nothing. What it reads in a period is bounded: past the budget
// it reads on when the next period starts. Lives on the session's thread only; its pending
// operations keep it alive.
class Link : public std::enable_shared_from_this<Link> {
public:
    using FrameHandler = std::function<void(Link&, Frame&&)>;
    using CloseHandler = std::function<void(Link&)>;
    // Where the link's handshake stands, as its owner sees it.
    enum class Stage { Opening, AwaitingAdd, Queued, Admitting, ToHost, Meeting, Established };

    Link(Network& network, const PeerSettings& settings);
    // An accepted stream.
    Link(Network& network, std::unique_ptr<Stream> stream, const PeerSettings& settings);

    void SetHandlers(FrameHandler onFrame, CloseHandler onClosed);
    // An accepted link starts reading; Connect() starts once connected. Frames sent before
    // that wait in the queue.
    void Start();
    void Connect(const asio::ip::tcp::endpoint& to);
    void Send(const Frame& frame);
    void SendEncoded(std::span<const std::uint8_t> frame);
    // Sends the last frame, then closes as CloseWhenWritten() does.
    void SendAndClose(const Frame& frame);
    // Writes what is queued, then ends the stream and closes once the peer has ended its own,
    // within the handshake deadline; nothing is reported any more.
    void CloseWhenWritten();
    // The handshake is done: the deadline ends and the heartbeats start.
    void Establish();
    void Close();
    // As if the machine vanished: reads, writes and heartbeats stop, the socket stays open.
    void Freeze();

    bool IsOpen() const { return !closed_; }
    // The other side closed its end (or reset it), though what it sent before may still wait
    // to be read here.
    bool PeerHasClosed();
    // Closed by its handshake deadline.
    bool TimedOut() const { return timedOut_; }
    // Either family: the other side's address as the connection runs.
    asio::ip::address RemoteAddress() const { return remote_; }

    PlayerId player = 0;
    Stage stage = Stage::Opening;

private:
    void ArmDeadline();
    void BeginReading();
    void ReadHeader();
    void ReadBody(std::size_t length);
    void Dispatch();
    void ReadNext();
    void Flush();
    void EndWriting();
    void Tick();
    void Fail();

    Network& network_;
    std::unique_ptr<Stream> stream_;
    std::unique_ptr<Timer> deadline_;
    std::unique_ptr<Timer> heartbeat_;
    std::unique_ptr<Timer> resume_;
    PeerSettings settings_;
    FrameHandler onFrame_;
    CloseHandler onClosed_;
    asio::ip::address remote_;
    std::array<std::uint8_t, kFrameHeaderSize> header_{};
    std::vector<std::uint8_t> body_;
    std::vector<std::uint8_t> pending_;
    std::vector<std::uint8_t> writing_;
    std::chrono::steady_clock::time_point lastReceived_;
    // What was read in the period that began at periodStart_.
    std::chrono::steady_clock::time_point periodStart_;
    std::size_t periodMessages_ = 0;
    std::size_t periodBytes_ = 0;
    bool paused_ = false;
    // The write queue passed its bound: nothing more is queued, and the link fails.
    bool overflowed_ = false;
    bool connected_ = false;
    bool closing_ = false;
    bool closed_ = false;
    bool frozen_ = false;
    bool timedOut_ = false;
};

} // namespace platform::net
