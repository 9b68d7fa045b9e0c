// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/net/TcpStream.h"

#include <asio/read.hpp>
#include <asio/write.hpp>
#include <poll.h>
#include <utility>

namespace platform::net {

// Runs a stream's operations on one asio TCP socket. Reads and writes report only an error code,
// since success already means that the whole buffer was transferred. An accepted socket gets its
// no-delay option here, an outgoing one once Connect() has succeeded.
TcpStream::TcpStream(asio::ip::tcp::socket socket) : socket_(std::move(socket)) {
    NoDelay();
}

void TcpStream::Connect(const asio::ip::tcp::endpoint& to, Done done) {
    // The handler does not keep the stream alive: on success it still touches the socket, so the
    // stream must exist until then.
    socket_.async_connect(to, [this, done = std::move(done)](const asio::error_code& ec) {
        if (!ec)
            NoDelay();
        done(ec);
    });
}

void TcpStream::Read(std::span<std::uint8_t> into, Done done) {
    asio::async_read(
        socket_, asio::buffer(into.data(), into.size()),
        [done = std::move(done)](const asio::error_code& ec, std::size_t) { done(ec); });
}

void TcpStream::Write(std::span<const std::uint8_t> from, Done done) {
    // This may take several partial sends, so a second Write() must wait for done, or the bytes of
    // the two could mix.
    asio::async_write(
        socket_, asio::buffer(from.data(), from.size()),
        [done = std::move(done)](const asio::error_code& ec, std::size_t) { done(ec); });
}

std::optional<asio::ip::tcp::endpoint> TcpStream::Remote() const {
    asio::error_code ec;
    asio::ip::tcp::endpoint peer = socket_.remote_endpoint(ec);
    return ec ? std::nullopt : std::optional(peer);
}

void TcpStream::ShutdownSend() {
    asio::error_code ignored;
    socket_.shutdown(asio::ip::tcp::socket::shutdown_send, ignored);
}

void TcpStream::Close() {
    asio::error_code ignored;
    socket_.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    socket_.close(ignored);
}

bool TcpStream::PeerHasClosed() {
    // A zero timeout makes this a look that neither blocks nor consumes unread bytes. After
    // Close() the handle is -1, which poll skips, so the answer is false.
    pollfd state{socket_.native_handle(), POLLRDHUP, 0};
    return ::poll(&state, 1, 0) == 1 && (state.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
}

void TcpStream::NoDelay() {
    asio::error_code ignored;
    socket_.set_option(asio::ip::tcp::no_delay(true), ignored);
}

} // namespace platform::net
