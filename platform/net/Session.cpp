// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/net/Session.h"

#include "platform/net/EnumResponder.h"
#include "platform/net/Joiner.h"
#include "platform/net/Link.h"
#include "platform/net/LocalAddresses.h"

#include <algorithm>
#include <arpa/inet.h>
#include <asio/post.hpp>
#include <utility>

namespace platform::net {

namespace {

using asio::ip::address_v4;
using asio::ip::tcp;

// Addresses only: names would need a resolver, which may wait on the network.
std::optional<address_v4> ParseIpv4(const std::string& text) {
    asio::error_code ec;
    address_v4 address = asio::ip::make_address_v4(text, ec);
    return ec ? std::nullopt : std::optional(address);
}

// Either family; an IPv6 address may name its interface (fe80::1%eth0).
std::optional<asio::ip::address> ParseAddress(const std::string& text) {
    asio::error_code ec;
    asio::ip::address address = asio::ip::make_address(text, ec);
    return ec ? std::nullopt : std::optional(address);
}

// Where the host lists a player: the address it has that player's link from.
Member ListedAt(const asio::ip::address& address) {
    Member listed;
    if (address.is_v4()) {
        listed.family = AddressFamily::Ipv4;
        std::ranges::copy(address.to_v4().to_bytes(), listed.address.begin());
    } else {
        listed.family = AddressFamily::Ipv6;
        std::ranges::copy(address.to_v6().to_bytes(), listed.address.begin());
    }
    return listed;
}

bool HostOnly(const Frame& frame) {
    return std::holds_alternative<AddFrame>(frame) || std::holds_alternative<RemoveFrame>(frame);
}

// What a player may send once it is linked with us, host or not.
bool FitsEstablished(const Frame& frame) {
    return HostOnly(frame) || std::holds_alternative<DataFrame>(frame) ||
           std::holds_alternative<InfoFrame>(frame) ||
           std::holds_alternative<HeartbeatFrame>(frame);
}

} // namespace

Session::Session(Network& network, const PeerSettings& settings, PlayerTable& table, Emit emit)
    : network_(network), settings_(settings), table_(table), emit_(std::move(emit)),
      enumerations_(network, emit_) {}

Session::~Session() {
    CloseAll();
}

HRESULT Session::Host(const ApplicationDescription& description, std::uint16_t port,
                      const std::string& address) {
    if (role_ != Role::None)
        return DPNERR_ALREADYCONNECTED;
    std::optional<address_v4> bind = address.empty() ? address_v4::any() : ParseIpv4(address);
    if (!bind)
        return DPNERR_INVALIDDEVICEADDRESS;
    if (HRESULT hr = Listen(*bind, port); FAILED(hr))
        return hr;
    description_ = description;
    description_.instance = NewInstanceGuid();
    // 0 asks for no limit of its own: the session's limit then.
    std::uint32_t asked = description.maxPlayers == 0 ? kMaxPlayers : description.maxPlayers;
    description_.maxPlayers = std::min<std::uint32_t>(asked, kMaxPlayers);
    sessionPort_ = listenPort_;
    if (HRESULT hr = OpenResponder(*bind); FAILED(hr)) {
        CloseAll();
        return hr;
    }
    localId_ = hostId_ = 1;
    nextId_ = 2;
    role_ = Role::Host;
    const std::uint32_t flags = DPNPLAYER_LOCAL | DPNPLAYER_HOST;
    std::vector<Endpoint> listening = table_.Listening();
    table_.Add({localId_, flags, localData_, listening.empty() ? Endpoint{} : listening.front()});
    emit_(CreatePlayer{localId_, flags, localData_});
    return S_OK;
}

HRESULT Session::EnumHosts(const Guid& application, const std::string& host, std::uint16_t port,
                           std::chrono::milliseconds timeout, Handle* handle) {
    Handle h = nextHandle_++;
    if (HRESULT hr = enumerations_.Start(h, application, host, port, timeout); FAILED(hr))
        return hr;
    *handle = h;
    return S_OK;
}

HRESULT Session::Connect(const ApplicationDescription& description, const std::string& host,
                         std::uint16_t port, Handle* handle) {
    if (role_ != Role::None)
        return DPNERR_ALREADYCONNECTED;
    std::optional<asio::ip::address> address = ParseAddress(host);
    if (!address || port == 0)
        return DPNERR_INVALIDHOSTADDRESS;
    if (FAILED(Listen(address_v4::any(), 0)))
        return E_FAIL;
    description_ = description;
    role_ = Role::Joining;
    joinHandle_ = nextHandle_++;
    Joiner::Request request{{*address, port}, description.application, listenPort_, localData_};
    joiner_ = std::make_unique<Joiner>(network_, settings_, request,
                                       [this, h = joinHandle_](HRESULT r) { OnJoined(h, r); });
    joiner_->Start();
    *handle = joinHandle_;
    return S_OK;
}

HRESULT Session::Cancel(Handle handle) {
    if (enumerations_.Cancel(handle))
        return S_OK;
    if (joiner_ && handle == joinHandle_) {
        joiner_->Cancel();
        return S_OK;
    }
    return DPNERR_INVALIDHANDLE;
}

void Session::Send(PlayerId to, const std::vector<std::uint8_t>& data, bool loopback) {
    if (role_ != Role::Host && role_ != Role::Member)
        return;
    if (to == localId_ || (to == kAllPlayers && loopback))
        emit_(Receive{localId_, data});
    if (to == kAllPlayers)
        return SendToMembers(DataFrame{data}, false);
    if (auto at = members_.find(to); at != members_.end())
        at->second->Send(DataFrame{data});
}

void Session::SetLocalData(const PlayerData& data) {
    localData_ = data;
    if (joiner_)
        joiner_->SetData(data);
    if (role_ != Role::Host && role_ != Role::Member)
        return;
    table_.SetData(localId_, data);
    SendToMembers(InfoFrame{data}, true);
}

void Session::Leave() {
    enumerations_.CancelAll();
    if (joiner_)
        joiner_->Cancel();
    if (role_ == Role::Host || role_ == Role::Member) {
        for (const Player& p : table_.All())
            if (p.id != localId_)
                emit_(DestroyPlayer{p.id});
        emit_(DestroyPlayer{localId_});
    }
    // What the players were sent before reaches them: their links close once it is written.
    for (auto& [id, link] : members_)
        link->CloseWhenWritten();
    members_.clear();
    role_ = Role::None;
    CloseAll();
}

void Session::Freeze() {
    frozen_ = true;
    for (auto& [id, link] : members_)
        link->Freeze();
    for (Incoming& in : incoming_)
        in.link->Freeze();
    for (const std::shared_ptr<Acceptor>& listener : listeners_)
        listener->Close();
    for (const std::shared_ptr<EnumResponder>& responder : responders_)
        responder->Close();
}

// The IPv4 socket decides, as it always has; IPv6 follows on its port when every interface
// is asked for, and a machine without IPv6, or with that port taken there, goes on without.
HRESULT Session::Listen(const address_v4& address, std::uint16_t port) {
    auto open = [this](const tcp::endpoint& at) {
        std::shared_ptr<Acceptor> listener = network_.Listen(
            at, [this](std::unique_ptr<Stream> stream) { OnAccepted(std::move(stream)); });
        if (listener)
            listeners_.push_back(listener);
        return listener != nullptr;
    };
    if (!open({address, port}))
        return DPNERR_INVALIDDEVICEADDRESS;
    bound_ = address;
    listenPort_ = listeners_.front()->Port();
    if (address.is_unspecified())
        open({asio::ip::address_v6::any(), listenPort_});
    table_.SetListening(
        ListeningEndpoints(network_.LocalAddresses(), htonl(address.to_uint()), listenPort_));
    return S_OK;
}

void Session::OnAccepted(std::unique_ptr<Stream> stream) {
    auto link = std::make_shared<Link>(network_, std::move(stream), settings_);
    link->SetHandlers([this](Link& l, Frame&& frame) { OnIncomingFrame(l, std::move(frame)); },
                      [this](Link& l) { OnIncomingClosed(l); });
    incoming_.push_back({link, {}, {}});
    link->Start();
}

// Every handshake frame has one stage where it fits; anywhere else it closes the link.
void Session::OnIncomingFrame(Link& link, Frame&& frame) {
    Incoming* in = FindIncoming(link);
    auto* join = std::get_if<JoinFrame>(&frame);
    auto* meet = std::get_if<MeetFrame>(&frame);
    auto* info = std::get_if<InfoFrame>(&frame);
    bool inSession = role_ == Role::Host || role_ == Role::Member;
    switch (link.stage) {
    case Link::Stage::Opening:
        if (join && role_ == Role::Host)
            return OnJoin(*in, *join);
        if (meet && inSession)
            return OnMeet(*in, *meet);
        break;
    case Link::Stage::Queued:
    case Link::Stage::Admitting:
        if (info)
            return void(in->join.data = info->data);
        if (std::holds_alternative<ReadyFrame>(frame) && link.stage == Link::Stage::Admitting)
            return OnReady(link);
        break;
    case Link::Stage::AwaitingAdd:
        if (info)
            return void(in->meet.data = info->data);
        break;
    default:
        break;
    }
    link.Close();
    OnIncomingClosed(link);
}

void Session::OnIncomingClosed(Link& link) {
    bool wasAdmitting = &link == admitting_;
    PlayerId id = link.player;
    DropIncoming(link);
    if (!wasAdmitting)
        return;
    admitting_ = nullptr;
    SendToMembers(RemoveFrame{id}, false);
    AdmitNext();
}

Session::Incoming* Session::FindIncoming(const Link& link) {
    auto at =
        std::ranges::find_if(incoming_, [&](const Incoming& in) { return in.link.get() == &link; });
    return at == incoming_.end() ? nullptr : &*at;
}

void Session::DropIncoming(const Link& link) {
    std::erase_if(incoming_, [&](const Incoming& in) { return in.link.get() == &link; });
}

void Session::OnJoin(Incoming& in, const JoinFrame& join) {
    in.join = join;
    in.link->stage = Link::Stage::Queued;
    emit_(IndicateConnect{{in.link->RemoteAddress().to_string(), join.listenPort}});
    AdmitNext();
}

// One join at a time, so that every joiner is announced to every player that it must link
// with, and no two joiners miss each other.
void Session::AdmitNext() {
    while (!admitting_) {
        auto at = std::ranges::find_if(
            incoming_, [](const Incoming& in) { return in.link->stage == Link::Stage::Queued; });
        if (at == incoming_.end() || SeatBeingFreed())
            return;
        std::shared_ptr<Link> link = at->link;
        if (HRESULT refusal = Refusal(at->join); FAILED(refusal)) {
            incoming_.erase(at);
            link->SendAndClose(RefuseFrame{refusal});
            continue;
        }
        link->player = nextId_++;
        link->stage = Link::Stage::Admitting;
        admitting_ = link.get();
        SendToMembers(AddFrame{link->player}, false);
        link->Send(MakeWelcome(link->player));
    }
}

// A full session where a player's connection has ended, though its end is not read yet (a
// player who leaves and joins again at once): its seat is free as soon as the player is
// destroyed, which admits the joiners waiting.
bool Session::SeatBeingFreed() const {
    return table_.Count() >= description_.maxPlayers &&
           std::ranges::any_of(members_, [](const auto& m) { return m.second->PeerHasClosed(); });
}

HRESULT Session::Refusal(const JoinFrame& join) const {
    if (join.application != description_.application)
        return DPNERR_INVALIDAPPLICATION;
    if (table_.Count() >= description_.maxPlayers)
        return DPNERR_SESSIONFULL;
    return S_OK;
}

WelcomeFrame Session::MakeWelcome(PlayerId id) const {
    auto maxPlayers = static_cast<std::uint8_t>(description_.maxPlayers);
    WelcomeFrame welcome{id, hostId_, nextId_, description_.instance, sessionPort_, maxPlayers, {}};
    for (const Player& p : table_.All()) {
        if (p.id == localId_) {
            welcome.members.push_back({p.id, AddressFamily::None, {}, listenPort_, p.data});
            continue;
        }
        Member listed = ListedAt(members_.at(p.id)->RemoteAddress());
        listed.id = p.id;
        listed.port = p.address.port;
        listed.data = p.data;
        welcome.members.push_back(listed);
    }
    return welcome;
}

void Session::OnReady(Link& link) {
    Incoming* in = FindIncoming(link);
    std::shared_ptr<Link> joined = in->link;
    JoinFrame join = in->join;
    admitting_ = nullptr;
    DropIncoming(link);
    joined->Establish();
    AddMember(joined, {description_.instance, joined->player, join.listenPort, join.data}, 0);
    AdmitNext();
}

// A Meet that comes before the host's Add waits for it, within the handshake deadline.
void Session::OnMeet(Incoming& in, const MeetFrame& meet) {
    if (meet.instance != description_.instance || meet.sender == localId_ ||
        members_.contains(meet.sender)) {
        std::shared_ptr<Link> link = in.link;
        link->Close();
        return DropIncoming(*link);
    }
    in.meet = meet;
    in.link->player = meet.sender;
    in.link->stage = Link::Stage::AwaitingAdd;
    if (expected_.contains(meet.sender))
        AcceptMeet(in);
}

void Session::AcceptMeet(Incoming& in) {
    std::shared_ptr<Link> link = in.link;
    MeetFrame meet = in.meet;
    expected_.erase(meet.sender);
    DropIncoming(*link);
    link->Send(MeetFrame{description_.instance, localId_, listenPort_, localData_});
    link->Establish();
    AddMember(link, meet, 0);
}

void Session::OnAdd(PlayerId id) {
    expected_.insert(id);
    nextId_ = std::max(nextId_, id + 1);
    for (Incoming& in : incoming_)
        if (in.link->stage == Link::Stage::AwaitingAdd && in.link->player == id)
            return AcceptMeet(in);
}

void Session::OnRemove(PlayerId id) {
    expected_.erase(id);
    std::vector<std::shared_ptr<Link>> waiting;
    for (Incoming& in : incoming_)
        if (in.link->stage == Link::Stage::AwaitingAdd && in.link->player == id)
            waiting.push_back(in.link);
    for (const std::shared_ptr<Link>& link : waiting) {
        link->Close();
        DropIncoming(*link);
    }
    DropMember(id);
}

// Runs inside the joiner's own call, so the joiner is destroyed only after it returns.
void Session::OnJoined(Handle handle, HRESULT result) {
    std::unique_ptr<Joiner> joiner = std::move(joiner_);
    if (SUCCEEDED(result)) {
        AdoptJoin(*joiner);
    } else {
        role_ = Role::None;
        CloseAll();
    }
    emit_(ConnectComplete{handle, result});
    if (SUCCEEDED(result))
        ReplayEarly(*joiner);
    asio::post(network_.Context(), [done = std::shared_ptr<Joiner>(std::move(joiner))] {});
}

// The local player is created first, then the others in the order of their ids.
void Session::AdoptJoin(Joiner& joiner) {
    const WelcomeFrame& welcome = joiner.Welcome();
    localId_ = welcome.yourId;
    hostId_ = welcome.hostId;
    nextId_ = std::max(welcome.nextId, welcome.yourId + 1);
    sessionPort_ = welcome.sessionPort;
    description_.instance = welcome.instance;
    description_.maxPlayers = welcome.maxPlayers;
    role_ = Role::Member;
    std::vector<Endpoint> listening = table_.Listening();
    table_.Add({localId_, DPNPLAYER_LOCAL, localData_,
                listening.empty() ? Endpoint{} : listening.front()});
    emit_(CreatePlayer{localId_, DPNPLAYER_LOCAL, localData_});
    std::vector<std::pair<std::shared_ptr<Link>, MeetFrame>> players;
    players.emplace_back(joiner.HostLink(), joiner.HostMeet());
    for (Joiner::Met& met : joiner.MetPlayers())
        players.emplace_back(met.link, met.meet);
    std::ranges::sort(players, {}, [](const auto& p) { return p.second.sender; });
    for (const auto& [link, meet] : players)
        AddMember(link, meet, meet.sender == hostId_ ? DPNPLAYER_HOST : 0);
}

// What players sent before the join was done, in each one's order.
void Session::ReplayEarly(Joiner& joiner) {
    auto replay = [this](const std::shared_ptr<Link>& link, std::vector<Frame>& early) {
        for (Frame& frame : early)
            if (link->IsOpen())
                OnMemberFrame(*link, std::move(frame));
    };
    replay(joiner.HostLink(), joiner.HostEarly());
    for (Joiner::Met& met : joiner.MetPlayers())
        replay(met.link, met.early);
}

void Session::AddMember(const std::shared_ptr<Link>& link, const MeetFrame& meet,
                        std::uint32_t flags) {
    PlayerId id = meet.sender;
    link->player = id;
    link->stage = Link::Stage::Established;
    link->SetHandlers([this](Link& l, Frame&& frame) { OnMemberFrame(l, std::move(frame)); },
                      [this](Link& l) { DropMember(l.player); });
    members_[id] = link;
    nextId_ = std::max(nextId_, id + 1);
    table_.Add({id, flags, meet.data, {link->RemoteAddress().to_string(), meet.listenPort}});
    emit_(CreatePlayer{id, flags, meet.data});
}

// A host-only frame from a player who may be the next host, once the players below it are
// gone, waits: it may have seen the host go before we do. Its later frames wait behind it.
void Session::OnMemberFrame(Link& link, Frame&& frame) {
    if (held_.contains(link.player) || (HostOnly(frame) && MayTakeOver(link.player)))
        return Hold(link, std::move(frame));
    ApplyMemberFrame(link, std::move(frame));
}

// Only the host announces and removes players; any other frame does not fit a link whose
// handshake is done.
void Session::ApplyMemberFrame(Link& link, Frame&& frame) {
    bool fromHost = link.player == hostId_;
    if (auto* data = std::get_if<DataFrame>(&frame))
        emit_(Receive{link.player, std::move(data->payload)});
    else if (auto* info = std::get_if<InfoFrame>(&frame)) {
        table_.SetData(link.player, info->data);
        emit_(PeerInfoChanged{link.player});
    } else if (auto* add = std::get_if<AddFrame>(&frame); add && fromHost)
        OnAdd(add->id);
    else if (auto* remove = std::get_if<RemoveFrame>(&frame); remove && fromHost)
        OnRemove(remove->id);
    else if (!std::holds_alternative<HeartbeatFrame>(frame))
        DropMember(link.player);
}

// The host always has the lowest id, so one between it and us becomes host once the host and
// the players below that one are gone; one above us never does while we are here.
bool Session::MayTakeOver(PlayerId id) const {
    return id != hostId_ && id < localId_;
}

// A frame that fits no linked player closes the link at once, held or not.
void Session::Hold(Link& link, Frame&& frame) {
    if (!FitsEstablished(frame))
        return DropMember(link.player);
    if (std::holds_alternative<HeartbeatFrame>(frame))
        return;
    Held& held = held_[link.player];
    held.bytes += EncodeFrame(frame).size();
    held.frames.push_back(std::move(frame));
    if (held.frames.size() > settings_.heldFramesLimit || held.bytes > settings_.heldBytesLimit)
        DropMember(link.player);
}

// The new host's frames that waited, now that it is the host for us too.
void Session::ReleaseHeld() {
    auto at = held_.find(hostId_);
    if (at == held_.end())
        return;
    std::vector<Frame> frames = std::move(at->second.frames);
    held_.erase(at);
    std::shared_ptr<Link> link = members_.at(hostId_);
    for (Frame& frame : frames)
        if (link->IsOpen())
            OnMemberFrame(*link, std::move(frame));
}

void Session::DropMember(PlayerId id) {
    auto at = members_.find(id);
    if (at == members_.end())
        return;
    std::shared_ptr<Link> link = at->second;
    members_.erase(at);
    held_.erase(id);
    link->Close();
    table_.Remove(id);
    const bool hosting = role_ == Role::Host;
    const bool wasHost = id == hostId_;
    // Who hosts now is told before who has gone, so that a game that reacts to the leave
    // already knows whether it is the host.
    if (wasHost)
        MigrateHost();
    emit_(DestroyPlayer{id});
    if (hosting) {
        SendToMembers(RemoveFrame{id}, true);
        AdmitNext();
    }
    if (wasHost)
        ReleaseHeld();
}

// Every player knows the same players, so every one picks the same lowest id. Joins the old
// host was admitting die with it.
void Session::MigrateHost() {
    hostId_ = table_.All().front().id;
    table_.SetHost(hostId_);
    expected_.clear();
    std::vector<std::shared_ptr<Link>> waiting;
    for (Incoming& in : incoming_)
        if (in.link->stage == Link::Stage::AwaitingAdd)
            waiting.push_back(in.link);
    for (const std::shared_ptr<Link>& link : waiting) {
        link->Close();
        DropIncoming(*link);
    }
    emit_(HostMigrate{hostId_});
    if (hostId_ != localId_)
        return;
    role_ = Role::Host;
    // Without the port searches do not find us; the session goes on all the same.
    OpenResponder(bound_);
}

// As the listeners: IPv4 decides, IPv6 follows where it can.
HRESULT Session::OpenResponder(const address_v4& address) {
    auto answer = [this] {
        ApplicationDescription description = description_;
        description.currentPlayers = static_cast<std::uint32_t>(table_.Count());
        return EnumAnswer{listenPort_, description};
    };
    auto open = [&](const asio::ip::udp::endpoint& at) {
        auto responder =
            std::make_shared<EnumResponder>(network_, description_.application, answer);
        HRESULT hr = responder->Open(at);
        if (SUCCEEDED(hr))
            responders_.push_back(responder);
        return hr;
    };
    if (HRESULT hr = open({address, sessionPort_}); FAILED(hr))
        return hr;
    if (address.is_unspecified())
        open({asio::ip::address_v6::any(), sessionPort_});
    return S_OK;
}

void Session::SendToMembers(const Frame& frame, bool admittingToo) {
    std::vector<std::uint8_t> encoded = EncodeFrame(frame);
    for (auto& [id, link] : members_)
        link->SendEncoded(encoded);
    if (admittingToo && admitting_)
        admitting_->SendEncoded(encoded);
}

void Session::CloseAll() {
    for (auto& [id, link] : members_)
        link->Close();
    for (Incoming& in : incoming_)
        in.link->Close();
    members_.clear();
    incoming_.clear();
    admitting_ = nullptr;
    expected_.clear();
    held_.clear();
    for (const std::shared_ptr<Acceptor>& listener : listeners_)
        listener->Close();
    listeners_.clear();
    for (const std::shared_ptr<EnumResponder>& responder : responders_)
        responder->Close();
    responders_.clear();
    table_.Clear();
}

} // namespace platform::net
