// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/net/Link.h"

#include <asio/post.hpp>
#include <utility>

namespace platform::net {

using Clock = std::chrono::steady_clock;

Link::Link(Network& network, const PeerSettings& settings)
    : Link(network, network.MakeStream(), settings) {}

Link::Link(Network& network, std::unique_ptr<Stream> stream, const PeerSettings& settings)
    : network_(network), stream_(std::move(stream)), deadline_(network.MakeTimer()),
      heartbeat_(network.MakeTimer()), resume_(network.MakeTimer()), settings_(settings) {}

void Link::SetHandlers(FrameHandler onFrame, CloseHandler onClosed) {
    onFrame_ = std::move(onFrame);
    onClosed_ = std::move(onClosed);
}

void Link::Start() {
    ArmDeadline();
    BeginReading();
}

// One deadline covers connecting and the handshake.
void Link::Connect(const asio::ip::tcp::endpoint& to) {
    ArmDeadline();
    stream_->Connect(to, [self = shared_from_this()](const asio::error_code& ec) {
        if (self->closed_)
            return;
        if (ec)
            return self->Fail();
        self->BeginReading();
    });
}

void Link::BeginReading() {
    if (std::optional<asio::ip::tcp::endpoint> peer = stream_->Remote())
        remote_ = peer->address();
    connected_ = true;
    periodStart_ = network_.Now();
    ReadHeader();
    Flush();
}

void Link::ArmDeadline() {
    deadline_->ExpiresAfter(settings_.handshakeTimeout);
    deadline_->AsyncWait([self = shared_from_this()](const asio::error_code& ec) {
        if (ec || self->closed_ || self->frozen_)
            return;
        self->timedOut_ = true;
        self->Fail();
    });
}

void Link::Send(const Frame& frame) {
    SendEncoded(EncodeFrame(frame));
}

// A queue past its bound fails the link later, not here: the session sends while it walks
// its links, and the report of a close would take the link away under it.
void Link::SendEncoded(std::span<const std::uint8_t> frame) {
    if (closed_ || closing_ || frozen_ || overflowed_)
        return;
    if (pending_.size() + writing_.size() + frame.size() > settings_.writeQueueLimit) {
        overflowed_ = true;
        pending_.clear();
        pending_.shrink_to_fit();
        asio::post(network_.Context(), [self = shared_from_this()] { self->Fail(); });
        return;
    }
    pending_.insert(pending_.end(), frame.begin(), frame.end());
    Flush();
}

void Link::SendAndClose(const Frame& frame) {
    Send(frame);
    CloseWhenWritten();
}

// Reading goes on, dropping what comes, until the peer's end of the stream: a socket closed
// over bytes it has not read is reset, and a reset loses at the peer what it has not read yet
// of ours. Our end tells the peer we are gone, and it closes at once.
void Link::CloseWhenWritten() {
    closing_ = true;
    onFrame_ = nullptr;
    onClosed_ = nullptr;
    if (frozen_ || !connected_)
        return Close();
    ArmDeadline();
    Flush();
    if (writing_.empty() && pending_.empty())
        EndWriting();
}

void Link::EndWriting() {
    stream_->ShutdownSend();
}

void Link::Establish() {
    deadline_->Cancel();
    lastReceived_ = network_.Now();
    Tick();
}

void Link::Close() {
    if (closed_)
        return;
    closed_ = true;
    stream_->Close();
    deadline_->Cancel();
    heartbeat_->Cancel();
    resume_->Cancel();
}

void Link::Freeze() {
    frozen_ = true;
    deadline_->Cancel();
    heartbeat_->Cancel();
    resume_->Cancel();
}

bool Link::PeerHasClosed() {
    return closed_ || stream_->PeerHasClosed();
}

// The handlers are called through copies: a handler may replace them (a new owner) or drop
// them while it runs.
void Link::Fail() {
    if (closed_)
        return;
    Close();
    if (CloseHandler onClosed = onClosed_)
        onClosed(*this);
}

void Link::ReadHeader() {
    stream_->Read(header_, [self = shared_from_this()](const asio::error_code& ec) {
        if (self->closed_ || self->frozen_)
            return;
        if (ec)
            return self->Fail();
        std::optional<std::size_t> length = ReadFrameLength(self->header_);
        if (!length)
            return self->Fail();
        self->ReadBody(*length);
    });
}

void Link::ReadBody(std::size_t length) {
    body_.resize(length);
    stream_->Read(body_, [self = shared_from_this()](const asio::error_code& ec) {
        if (self->closed_ || self->frozen_)
            return;
        if (ec)
            return self->Fail();
        self->Dispatch();
    });
}

// The handler may close the link, or hand it to another owner, before the next read.
void Link::Dispatch() {
    std::optional<Frame> frame = DecodeFrameBody(body_);
    if (!frame)
        return Fail();
    lastReceived_ = network_.Now();
    ++periodMessages_;
    periodBytes_ += kFrameHeaderSize + body_.size();
    if (FrameHandler onFrame = onFrame_; onFrame && !closing_)
        onFrame(*this, std::move(*frame));
    if (!closed_ && !frozen_)
        ReadNext();
}

// Over the period's budget the link stops reading until the next period: the peer's frames
// wait in the socket, and once its buffers are full TCP makes the sender wait.
void Link::ReadNext() {
    Clock::time_point now = network_.Now();
    if (now - periodStart_ >= settings_.readPeriod) {
        periodStart_ = now;
        periodMessages_ = periodBytes_ = 0;
    }
    if (periodMessages_ < settings_.readMessagesPerPeriod &&
        periodBytes_ < settings_.readBytesPerPeriod)
        return ReadHeader();
    paused_ = true;
    resume_->ExpiresAt(periodStart_ + settings_.readPeriod);
    resume_->AsyncWait([self = shared_from_this()](const asio::error_code& ec) {
        if (ec || self->closed_ || self->frozen_)
            return;
        // The peer was not silent, we were not listening.
        self->paused_ = false;
        self->lastReceived_ = self->network_.Now();
        self->ReadNext();
    });
}

void Link::Flush() {
    if (!connected_ || closed_ || frozen_ || !writing_.empty() || pending_.empty())
        return;
    std::swap(writing_, pending_);
    stream_->Write(writing_, [self = shared_from_this()](const asio::error_code& ec) {
        if (self->closed_)
            return;
        if (ec)
            return self->Fail();
        self->writing_.clear();
        if (self->closing_ && self->pending_.empty())
            return self->EndWriting();
        self->Flush();
    });
}

void Link::Tick() {
    if (closed_ || frozen_)
        return;
    if (!paused_ && network_.Now() - lastReceived_ > settings_.silenceLimit)
        return Fail();
    Send(HeartbeatFrame{});
    heartbeat_->ExpiresAfter(settings_.heartbeatInterval);
    heartbeat_->AsyncWait([self = shared_from_this()](const asio::error_code& ec) {
        if (!ec)
            self->Tick();
    });
}

} // namespace platform::net
