// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/net/ApplicationDescription.h"
#include "platform/net/Events.h"
#include "platform/net/PeerSettings.h"
#include "platform/net/PlayerTable.h"
#include "platform/net/Results.h"
#include "platform/net/Types.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace platform::net {

class Session;

// One peer of a peer-to-peer LAN session of at most 4 players: a TCP link with every other
// player, so that what one player sends reaches each other one guaranteed and in the order
// sent, and UDP for finding hosts. The session runs on a thread of its own, which calls the
// event handler; every operation may be called from any thread, the handler's included, except
// Close() and the destructor, which wait for that thread.
class Peer {
public:
    enum class Loopback { No, Yes };

    Peer();
    ~Peer();
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;

    HRESULT Initialize(EventHandler handler, const PeerSettings& settings = {});
    // Hosts on port (0: any free one) of address (a dotted IPv4 address; empty: every
    // interface, IPv6 too where the machine has it), TCP for joins and UDP for searches on the
    // same port; the local player is created with the local and host flags. The description's
    // application and maximum of players are kept, its instance GUID is made new. A port already
    // taken gives DPNERR_INVALIDDEVICEADDRESS and leaves the peer as it was.
    HRESULT Host(const ApplicationDescription& description, std::uint16_t port,
                 const std::string& address = {});
    // Asks host:port (an IPv4 or IPv6 address; 255.255.255.255 broadcasts) for hosts of the
    // application; answers come as EnumHostsResponse, then AsyncOpComplete after the time-out.
    HRESULT EnumHosts(const Guid& application, const std::string& host, std::uint16_t port,
                      std::chrono::milliseconds timeout, Handle* handle);
    // Joins the session hosted at host:port (an IPv4 or IPv6 address); its end comes as
    // ConnectComplete, after the players' creation when it succeeded.
    HRESULT Connect(const ApplicationDescription& description, const std::string& host,
                    std::uint16_t port, Handle* handle);
    // Ends a running enumeration or connect as cancelled (DPNERR_USERCANCEL).
    HRESULT CancelAsyncOperation(Handle handle);
    // Guaranteed and in order; queued, never waited for. Loopback::Yes gives the local player
    // its copy too.
    HRESULT SendToAll(std::span<const std::uint8_t> data, Loopback loopback);
    HRESULT SendToPlayer(PlayerId to, std::span<const std::uint8_t> data);
    // The local player's record (at most kMaxPlayerData bytes), before or during a session;
    // the others get a PeerInfoChanged event.
    HRESULT SetPeerInfo(std::span<const std::uint8_t> data);
    // Copies a player's record into buffer and sets *size (and *flags when given);
    // DPNERR_BUFFERTOOSMALL, with *size set, when it does not fit.
    HRESULT GetPeerInfo(PlayerId id, std::span<std::uint8_t> buffer, std::size_t* size,
                        std::uint32_t* flags = nullptr) const;
    // Where the player takes connections (for the local player, the first local address).
    HRESULT GetPeerAddress(PlayerId id, Endpoint* address) const;
    // Where this peer takes connections, the loopback addresses last; empty out of a session.
    HRESULT GetLocalHostAddresses(std::vector<Endpoint>* addresses) const;
    // Leaves the session and stops the thread: running operations complete as cancelled,
    // then every player is destroyed, the local one last, all before it returns. The messages
    // sent before still reach the players: each link is closed once its queue is written and
    // the other side has closed too (so it knows we left), waiting at most the handshake
    // time-out for a side that does neither. The peer can be initialised again.
    HRESULT Close();

    // For tests: as if this machine vanished. Its links go silent without a FIN or RST and it
    // stops answering, so that the other peers have only their heartbeats to notice.
    void Freeze();

private:
    struct Runtime;

    template <class Operation> HRESULT Call(Operation operation);
    template <class Operation> HRESULT Post(Operation operation);
    bool OnSessionThread() const;
    HRESULT CheckSend(std::span<const std::uint8_t> data) const;

    PlayerTable table_;
    EventHandler handler_;
    // Held by callers from outside the session's thread, so that Close() cannot pull the
    // thread away under an operation that waits for it.
    mutable std::mutex callMutex_;
    std::unique_ptr<Runtime> runtime_;
};

} // namespace platform::net
