// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/net/Peer.h"

#include "platform/net/Session.h"
#include "platform/net/SocketNetwork.h"

#include <algorithm>
#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/post.hpp>
#include <future>
#include <thread>
#include <utility>

namespace platform::net {

namespace {

// The peer whose session runs on this thread, if any.
thread_local const Peer* sessionPeer = nullptr;

} // namespace

// Declared in the order that lets the session go before its context.
struct Peer::Runtime {
    asio::io_context io;
    asio::executor_work_guard<asio::io_context::executor_type> work{io.get_executor()};
    std::unique_ptr<SocketNetwork> network;
    std::unique_ptr<Session> session;
    std::thread thread;
};

Peer::Peer() = default;

Peer::~Peer() {
    Close();
}

HRESULT Peer::Initialize(EventHandler handler, const PeerSettings& settings) {
    if (OnSessionThread())
        return DPNERR_ALREADYINITIALIZED;
    std::lock_guard lock(callMutex_);
    if (runtime_)
        return DPNERR_ALREADYINITIALIZED;
    handler_ = std::move(handler);
    runtime_ = std::make_unique<Runtime>();
    asio::io_context& io = runtime_->io;
    // Each event is its own task, so the handler never runs inside the session's bookkeeping
    // and may call any operation.
    auto emit = [this, &io](Event event) {
        asio::post(io, [this, event = std::move(event)] {
            if (handler_)
                handler_(event);
        });
    };
    runtime_->network = std::make_unique<SocketNetwork>(io, settings.acceptRetryPause);
    runtime_->session = std::make_unique<Session>(*runtime_->network, settings, table_, emit);
    runtime_->thread = std::thread([this, &io] {
        sessionPeer = this;
        io.run();
    });
    return S_OK;
}

HRESULT Peer::Host(const ApplicationDescription& description, std::uint16_t port,
                   const std::string& address) {
    return Call([&](Session& s) { return s.Host(description, port, address); });
}

HRESULT Peer::EnumHosts(const Guid& application, const std::string& host, std::uint16_t port,
                        std::chrono::milliseconds timeout, Handle* handle) {
    return Call([&](Session& s) { return s.EnumHosts(application, host, port, timeout, handle); });
}

HRESULT Peer::Connect(const ApplicationDescription& description, const std::string& host,
                      std::uint16_t port, Handle* handle) {
    return Call([&](Session& s) { return s.Connect(description, host, port, handle); });
}

HRESULT Peer::CancelAsyncOperation(Handle handle) {
    return Call([handle](Session& s) { return s.Cancel(handle); });
}

HRESULT Peer::SendToAll(std::span<const std::uint8_t> data, Loopback loopback) {
    if (HRESULT hr = CheckSend(data); FAILED(hr))
        return hr;
    std::vector<std::uint8_t> copy(data.begin(), data.end());
    return Post([copy = std::move(copy), loopback](Session& s) {
        s.Send(kAllPlayers, copy, loopback == Loopback::Yes);
    });
}

HRESULT Peer::SendToPlayer(PlayerId to, std::span<const std::uint8_t> data) {
    if (HRESULT hr = CheckSend(data); FAILED(hr))
        return hr;
    if (to == kAllPlayers || !table_.Find(to))
        return DPNERR_INVALIDPLAYER;
    std::vector<std::uint8_t> copy(data.begin(), data.end());
    return Post([copy = std::move(copy), to](Session& s) { s.Send(to, copy, false); });
}

HRESULT Peer::SetPeerInfo(std::span<const std::uint8_t> data) {
    if (data.size() > kMaxPlayerData)
        return E_INVALIDARG;
    PlayerData record;
    std::ranges::copy(data, record.bytes.begin());
    record.size = static_cast<std::uint8_t>(data.size());
    return Call([&record](Session& s) {
        s.SetLocalData(record);
        return S_OK;
    });
}

HRESULT Peer::GetPeerInfo(PlayerId id, std::span<std::uint8_t> buffer, std::size_t* size,
                          std::uint32_t* flags) const {
    std::optional<Player> player = table_.Find(id);
    if (!player)
        return DPNERR_INVALIDPLAYER;
    if (flags)
        *flags = player->flags;
    *size = player->data.size;
    if (buffer.size() < player->data.size)
        return DPNERR_BUFFERTOOSMALL;
    std::ranges::copy(player->data.View(), buffer.begin());
    return S_OK;
}

HRESULT Peer::GetPeerAddress(PlayerId id, Endpoint* address) const {
    std::optional<Player> player = table_.Find(id);
    if (!player)
        return DPNERR_INVALIDPLAYER;
    *address = player->address;
    return S_OK;
}

HRESULT Peer::GetLocalHostAddresses(std::vector<Endpoint>* addresses) const {
    *addresses = table_.Listening();
    return S_OK;
}

HRESULT Peer::Close() {
    if (OnSessionThread())
        return DPNERR_NOTALLOWED;
    std::lock_guard lock(callMutex_);
    if (!runtime_)
        return DPNERR_UNINITIALIZED;
    Session* session = runtime_->session.get();
    asio::post(runtime_->io, [session] { session->Leave(); });
    // The thread runs until the events of leaving are handled and every socket is closed.
    runtime_->work.reset();
    runtime_->thread.join();
    runtime_.reset();
    table_.Clear();
    return S_OK;
}

void Peer::Freeze() {
    Call([](Session& s) {
        s.Freeze();
        return S_OK;
    });
}

bool Peer::OnSessionThread() const {
    return sessionPeer == this;
}

// Runs the operation on the session's thread and waits for its result; from the handler it
// runs at once.
template <class Operation> HRESULT Peer::Call(Operation operation) {
    if (OnSessionThread())
        return operation(*runtime_->session);
    std::lock_guard lock(callMutex_);
    if (!runtime_)
        return DPNERR_UNINITIALIZED;
    std::promise<HRESULT> done;
    std::future<HRESULT> result = done.get_future();
    asio::post(runtime_->io, [&] { done.set_value(operation(*runtime_->session)); });
    return result.get();
}

// Queues the operation for the session's thread: operations queued from one thread run in the
// order queued, which keeps a sender's messages in order.
template <class Operation> HRESULT Peer::Post(Operation operation) {
    if (OnSessionThread()) {
        operation(*runtime_->session);
        return S_OK;
    }
    std::lock_guard lock(callMutex_);
    if (!runtime_)
        return DPNERR_UNINITIALIZED;
    asio::post(runtime_->io, [session = runtime_->session.get(), operation = std::move(operation)] {
        operation(*session);
    });
    return S_OK;
}

HRESULT Peer::CheckSend(std::span<const std::uint8_t> data) const {
    if (data.empty())
        return E_INVALIDARG;
    if (data.size() > kMaxMessage)
        return DPNERR_SENDTOOLARGE;
    return table_.Count() == 0 ? DPNERR_NOCONNECTION : S_OK;
}

} // namespace platform::net
