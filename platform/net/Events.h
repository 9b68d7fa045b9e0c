// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/net/ApplicationDescription.h"
#include "platform/net/Results.h"
#include "platform/net/Types.h"

#include <cstdint>
#include <functional>
#include <variant>
#include <vector>

namespace platform::net {

// A host of the searched application answered; sender is where to connect to.
struct EnumHostsResponse {
    Handle handle;
    Endpoint sender;
    ApplicationDescription description;
};

// An enumeration ended: S_OK at its time-out, DPNERR_USERCANCEL when cancelled or closed.
struct AsyncOpComplete {
    Handle handle;
    HRESULT result;
};

// On the host: someone asks to join.
struct IndicateConnect {
    Endpoint from;
};

// The local player comes first after hosting or joining. Flags and data are those at the
// player's creation, so that the handler needs no look-up that a later event could outrun.
struct CreatePlayer {
    PlayerId id;
    std::uint32_t flags;
    PlayerData data;
};

struct DestroyPlayer {
    PlayerId id;
};

// The player's data changed; read it with Peer::GetPeerInfo.
struct PeerInfoChanged {
    PlayerId id;
};

struct Receive {
    PlayerId sender;
    std::vector<std::uint8_t> data;
};

// Every peer names the same new host.
struct HostMigrate {
    PlayerId newHost;
};

struct ConnectComplete {
    Handle handle;
    HRESULT result;
};

using Event = std::variant<EnumHostsResponse, AsyncOpComplete, IndicateConnect, CreatePlayer,
                           DestroyPlayer, PeerInfoChanged, Receive, HostMigrate, ConnectComplete>;

// Runs on the session's thread, one event at a time, in the order the session saw them. It must
// not wait for another thread (post, don't send), and must not close or destroy its Peer.
using EventHandler = std::function<void(const Event&)>;

} // namespace platform::net
