// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SimHost.h"
#include "SimWorld.h"
#include "platform/net/Events.h"
#include "platform/net/PeerSettings.h"
#include "platform/net/PlayerTable.h"
#include "platform/net/Session.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::net::sim {

// One machine of the world with the session layer on it, as a program would drive it; every
// event it sees goes to the world's trace.
class SimPeer {
public:
    static constexpr std::uint16_t kPort = 2301;
    static const Guid kApplication;

    SimPeer(SimWorld& world, std::string name, const asio::ip::address_v4& address,
            const PeerSettings& settings = {});
    ~SimPeer();
    SimPeer(const SimPeer&) = delete;
    SimPeer& operator=(const SimPeer&) = delete;

    HRESULT Host();
    HRESULT Connect(const SimPeer& host);
    // Asks address (a machine's, or 255.255.255.255 for all of them) for hosts, for timeout.
    HRESULT Search(const std::string& address, std::chrono::milliseconds timeout);
    void Send(PlayerId to, const std::string& text);
    void Leave();
    // The process dies: its streams end as the kernel ends them, nobody is told goodbye.
    void Kill();

    const std::string& Name() const { return name_; }
    const SimHost& Machine() const { return host_; }
    // Neither left nor killed.
    bool Alive() const { return session_ && !left_; }
    // The result of the last connect, none while it runs.
    std::optional<HRESULT> ConnectResult() const { return connectResult_; }
    PlayerId LocalId() const;
    PlayerId HostId() const;
    // The players as this peer knows them: "id name", the host marked; the local flag left out,
    // so that every peer's view reads alike.
    std::vector<std::string> View() const;
    // Where hosts answered the last search, with how many players they had.
    const std::vector<EnumHostsResponse>& Found() const { return found_; }
    bool SearchDone() const { return searchDone_; }
    // "sender:text", in the order received.
    const std::vector<std::string>& Received() const { return received_; }
    const std::vector<Event>& Events() const { return events_; }

private:
    void OnEvent(const Event& event);

    SimWorld& world_;
    std::string name_;
    SimHost host_;
    PeerSettings settings_;
    PlayerTable table_;
    std::unique_ptr<Session> session_;
    std::optional<HRESULT> connectResult_;
    bool left_ = false;
    std::vector<EnumHostsResponse> found_;
    bool searchDone_ = false;
    std::vector<std::string> received_;
    std::vector<Event> events_;
};

} // namespace platform::net::sim
