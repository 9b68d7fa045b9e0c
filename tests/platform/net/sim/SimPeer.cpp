// SPDX-License-Identifier: GPL-3.0-or-later
#include "SimPeer.h"

#include <algorithm>
#include <utility>

namespace platform::net::sim {

namespace {

ApplicationDescription Description() {
    ApplicationDescription d;
    d.flags = DPNSESSION_MIGRATE_HOST | DPNSESSION_NODPNSVR;
    d.application = SimPeer::kApplication;
    d.maxPlayers = 4;
    return d;
}

PlayerData Record(const std::string& name) {
    PlayerData data;
    data.size = static_cast<std::uint8_t>(std::min(name.size(), data.bytes.size()));
    std::copy_n(name.begin(), data.size, data.bytes.begin());
    return data;
}

std::string Text(std::span<const std::uint8_t> bytes) {
    return {bytes.begin(), bytes.end()};
}

std::string Describe(const Event& event) {
    struct Describer {
        std::string operator()(const EnumHostsResponse& e) const {
            return "found " + e.sender.host;
        }
        std::string operator()(const AsyncOpComplete& e) const {
            return "search done " + std::to_string(e.result);
        }
        std::string operator()(const IndicateConnect& e) const { return "asked by " + e.from.host; }
        std::string operator()(const CreatePlayer& e) const {
            return "create " + std::to_string(e.id) + " " + Text(e.data.View());
        }
        std::string operator()(const DestroyPlayer& e) const {
            return "destroy " + std::to_string(e.id);
        }
        std::string operator()(const PeerInfoChanged& e) const {
            return "info " + std::to_string(e.id);
        }
        std::string operator()(const Receive& e) const {
            return "receive " + std::to_string(e.sender) + ":" + Text(e.data);
        }
        std::string operator()(const HostMigrate& e) const {
            return "host " + std::to_string(e.newHost);
        }
        std::string operator()(const ConnectComplete& e) const {
            return "connected " + std::to_string(e.result);
        }
    };
    return std::visit(Describer{}, event);
}

} // namespace

const Guid SimPeer::kApplication{0x5EED5EED, 0x0001, 0x0002, {3, 4, 5, 6, 7, 8, 9, 10}};

SimPeer::SimPeer(SimWorld& world, std::string name, const asio::ip::address_v4& address,
                 const PeerSettings& settings)
    : world_(world), name_(std::move(name)), host_(world, address), settings_(settings) {
    session_ = std::make_unique<Session>(host_, settings_, table_,
                                         [this](const Event& event) { OnEvent(event); });
    session_->SetLocalData(Record(name_));
}

SimPeer::~SimPeer() = default;

HRESULT SimPeer::Host() {
    return session_->Host(Description(), kPort, {});
}

HRESULT SimPeer::Connect(const SimPeer& host) {
    connectResult_.reset();
    Handle handle = 0;
    return session_->Connect(Description(), host.Machine().Address().to_string(), kPort, &handle);
}

HRESULT SimPeer::Search(const std::string& address, std::chrono::milliseconds timeout) {
    searchDone_ = false;
    found_.clear();
    Handle handle = 0;
    return session_->EnumHosts(kApplication, address, kPort, timeout, &handle);
}

void SimPeer::Send(PlayerId to, const std::string& text) {
    session_->Send(to, std::vector<std::uint8_t>(text.begin(), text.end()), false);
}

void SimPeer::Leave() {
    world_.Trace(name_ + " leaves");
    session_->Leave();
    left_ = true;
}

void SimPeer::Kill() {
    world_.Trace(name_ + " killed");
    session_.reset();
}

PlayerId SimPeer::LocalId() const {
    for (const Player& p : table_.All())
        if (p.flags & DPNPLAYER_LOCAL)
            return p.id;
    return 0;
}

PlayerId SimPeer::HostId() const {
    for (const Player& p : table_.All())
        if (p.flags & DPNPLAYER_HOST)
            return p.id;
    return 0;
}

std::vector<std::string> SimPeer::View() const {
    std::vector<std::string> view;
    for (const Player& p : table_.All())
        view.push_back(std::to_string(p.id) + " " + Text(p.data.View()) +
                       ((p.flags & DPNPLAYER_HOST) ? " host" : ""));
    return view;
}

void SimPeer::OnEvent(const Event& event) {
    world_.Trace(name_ + " " + Describe(event));
    if (auto* receive = std::get_if<Receive>(&event))
        received_.push_back(std::to_string(receive->sender) + ":" + Text(receive->data));
    if (auto* done = std::get_if<ConnectComplete>(&event))
        connectResult_ = done->result;
    if (auto* found = std::get_if<EnumHostsResponse>(&event))
        found_.push_back(*found);
    if (std::holds_alternative<AsyncOpComplete>(event))
        searchDone_ = true;
    events_.push_back(event);
}

} // namespace platform::net::sim
