// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/net/ApplicationDescription.h"
#include "platform/net/EnumerationList.h"
#include "platform/net/Events.h"
#include "platform/net/Frames.h"
#include "platform/net/Network.h"
#include "platform/net/PeerSettings.h"
#include "platform/net/PlayerTable.h"

#include <asio/ip/tcp.hpp>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace platform::net {

class EnumResponder;
class Joiner;
class Link;

// The session as one peer sees it, run on the session's thread only: hosting and admitting
// joiners one at a time, the links with every other player, the players' records, the host's
// migration, and the events of it all. It runs over whatever network it is given: real sockets
// in the programs, a simulated network in tests.
class Session {
public:
    using Emit = std::function<void(Event)>;

    Session(Network& network, const PeerSettings& settings, PlayerTable& table, Emit emit);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    HRESULT Host(const ApplicationDescription& description, std::uint16_t port,
                 const std::string& address);
    HRESULT EnumHosts(const Guid& application, const std::string& host, std::uint16_t port,
                      std::chrono::milliseconds timeout, Handle* handle);
    HRESULT Connect(const ApplicationDescription& description, const std::string& host,
                    std::uint16_t port, Handle* handle);
    HRESULT Cancel(Handle handle);
    // to: a player, the local player or kAllPlayers; a player gone meanwhile gets nothing.
    void Send(PlayerId to, const std::vector<std::uint8_t>& data, bool loopback);
    void SetLocalData(const PlayerData& data);
    // Ends everything: running operations complete as cancelled, then every player is
    // destroyed, the local one last.
    void Leave();
    // As if this machine vanished: every link and socket goes silent, nothing is closed.
    void Freeze();

private:
    enum class Role { None, Host, Joining, Member };
    // A link accepted and still in its handshake, with what it sent so far.
    struct Incoming {
        std::shared_ptr<Link> link;
        JoinFrame join;
        MeetFrame meet;
    };

    HRESULT Listen(const asio::ip::address_v4& address, std::uint16_t port);
    void OnAccepted(std::unique_ptr<Stream> stream);
    void OnIncomingFrame(Link& link, Frame&& frame);
    void OnIncomingClosed(Link& link);
    Incoming* FindIncoming(const Link& link);
    void DropIncoming(const Link& link);
    void OnJoin(Incoming& in, const JoinFrame& join);
    void AdmitNext();
    bool SeatBeingFreed() const;
    HRESULT Refusal(const JoinFrame& join) const;
    WelcomeFrame MakeWelcome(PlayerId id) const;
    void OnReady(Link& link);
    void OnMeet(Incoming& in, const MeetFrame& meet);
    void AcceptMeet(Incoming& in);
    void OnAdd(PlayerId id);
    void OnRemove(PlayerId id);
    void OnJoined(Handle handle, HRESULT result);
    void AdoptJoin(Joiner& joiner);
    void ReplayEarly(Joiner& joiner);
    void AddMember(const std::shared_ptr<Link>& link, const MeetFrame& meet, std::uint32_t flags);
    void OnMemberFrame(Link& link, Frame&& frame);
    void ApplyMemberFrame(Link& link, Frame&& frame);
    bool MayTakeOver(PlayerId id) const;
    void Hold(Link& link, Frame&& frame);
    void ReleaseHeld();
    void DropMember(PlayerId id);
    void MigrateHost();
    HRESULT OpenResponder(const asio::ip::address_v4& address);
    void SendToMembers(const Frame& frame, bool admittingToo);
    void CloseAll();

    Network& network_;
    PeerSettings settings_;
    PlayerTable& table_;
    Emit emit_;
    PlayerData localData_;
    Role role_ = Role::None;
    bool frozen_ = false;
    ApplicationDescription description_;
    PlayerId localId_ = 0;
    PlayerId hostId_ = 0;
    PlayerId nextId_ = 1;
    // Where enumerations go: the first host's port, kept across migrations.
    std::uint16_t sessionPort_ = 0;
    std::uint16_t listenPort_ = 0;
    asio::ip::address_v4 bound_;
    // IPv4 first; bound to every interface, IPv6 too on the same port where it can be had.
    std::vector<std::shared_ptr<Acceptor>> listeners_;
    std::vector<std::shared_ptr<EnumResponder>> responders_;
    std::map<PlayerId, std::shared_ptr<Link>> members_;
    // In arrival order, so that joins are admitted first come, first served.
    std::vector<Incoming> incoming_;
    Link* admitting_ = nullptr;
    // What a player sent from its first host-only frame on, while it is not yet the host for
    // us, in its order.
    struct Held {
        std::vector<Frame> frames;
        std::size_t bytes = 0;
    };
    std::map<PlayerId, Held> held_;
    // Joiners the host announced that have not linked with us yet.
    std::set<PlayerId> expected_;
    std::unique_ptr<Joiner> joiner_;
    Handle joinHandle_ = 0;
    EnumerationList enumerations_;
    Handle nextHandle_ = 1;
};

} // namespace platform::net
