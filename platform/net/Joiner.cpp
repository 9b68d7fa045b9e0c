// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/net/Joiner.h"

#include <algorithm>
#include <utility>

namespace platform::net {

namespace {

// Where a listed player takes connections. A link-local address goes out on the interface
// that reaches the host: the players of one link, the host's scope means nothing here.
asio::ip::tcp::endpoint AddressOf(const Member& member, const asio::ip::tcp::endpoint& host) {
    if (member.family == AddressFamily::Ipv4) {
        asio::ip::address_v4::bytes_type bytes{};
        std::copy_n(member.address.begin(), bytes.size(), bytes.begin());
        return {asio::ip::address_v4(bytes), member.port};
    }
    asio::ip::address_v6::bytes_type bytes{};
    std::copy_n(member.address.begin(), bytes.size(), bytes.begin());
    asio::ip::address_v6 address(bytes);
    if (address.is_link_local() && host.address().is_v6())
        address.scope_id(host.address().to_v6().scope_id());
    return {address, member.port};
}

} // namespace

Joiner::Joiner(Network& network, const PeerSettings& settings, Request request, Done done)
    : network_(network), settings_(settings), request_(std::move(request)), done_(std::move(done)) {
}

Joiner::~Joiner() {
    if (finished_)
        return;
    finished_ = true;
    if (host_.link)
        host_.link->Close();
    for (Met& met : met_)
        met.link->Close();
}

void Joiner::Start() {
    host_.link = std::make_shared<Link>(network_, settings_);
    host_.link->stage = Link::Stage::ToHost;
    host_.link->SetHandlers([this](Link&, Frame&& frame) { OnHostFrame(std::move(frame)); },
                            [this](Link&) { OnHostClosed(); });
    host_.link->Connect(request_.host);
    host_.link->Send(JoinFrame{request_.application, request_.listenPort, request_.data});
}

void Joiner::Cancel() {
    Finish(DPNERR_USERCANCEL);
}

// Players that already know us take the change from Info; the Meets still to come carry it.
void Joiner::SetData(const PlayerData& data) {
    request_.data = data;
    host_.link->Send(InfoFrame{data});
    for (Met& met : met_)
        met.link->Send(InfoFrame{data});
}

void Joiner::OnHostFrame(Frame&& frame) {
    if (!welcomed_) {
        if (auto* welcome = std::get_if<WelcomeFrame>(&frame))
            return OnWelcome(*welcome);
        if (auto* refuse = std::get_if<RefuseFrame>(&frame))
            return Finish(FAILED(refuse->result) ? refuse->result : DPNERR_HOSTREJECTEDCONNECTION);
        return Finish(E_FAIL);
    }
    if (auto* remove = std::get_if<RemoveFrame>(&frame))
        return OnRemove(remove->id);
    if (std::holds_alternative<InfoFrame>(frame))
        return host_.early.push_back(std::move(frame));
    Finish(E_FAIL);
}

void Joiner::OnHostClosed() {
    if (host_.link->TimedOut())
        return Finish(DPNERR_TIMEDOUT);
    Finish(welcomed_ ? DPNERR_CONNECTIONLOST : DPNERR_NORESPONSE);
}

// The host is listed with no address (we reach it where we connected), every other player with
// the address it takes connections at.
void Joiner::OnWelcome(const WelcomeFrame& welcome) {
    welcome_ = welcome;
    welcomed_ = true;
    auto reachable = [this](const Member& m) {
        return m.family != AddressFamily::None &&
               !AddressOf(m, request_.host).address().is_unspecified();
    };
    bool valid = std::ranges::count(welcome.members, welcome.hostId, &Member::id) == 1;
    for (const Member& m : welcome.members)
        valid = valid && m.id != welcome.yourId && (m.id == welcome.hostId || reachable(m));
    if (!valid)
        return Finish(E_FAIL);
    for (const Member& m : welcome.members) {
        if (m.id != welcome.hostId)
            MeetPlayer(m);
        else
            host_.meet = {welcome.instance, m.id, m.port, m.data};
    }
    CheckDone();
}

void Joiner::MeetPlayer(const Member& member) {
    Met met{std::make_shared<Link>(network_, settings_), {}, {}};
    met.link->player = member.id;
    met.link->stage = Link::Stage::Meeting;
    met.link->SetHandlers(
        [this](Link& link, Frame&& frame) { OnMeetFrame(link, std::move(frame)); },
        [this](Link& link) { OnMeetClosed(link); });
    met.link->Connect(AddressOf(member, request_.host));
    met.link->Send(
        MeetFrame{welcome_.instance, welcome_.yourId, request_.listenPort, request_.data});
    needed_.insert(member.id);
    met_.push_back(std::move(met));
}

void Joiner::OnMeetFrame(Link& link, Frame&& frame) {
    Met* met = FindMet(link.player);
    if (link.stage == Link::Stage::Meeting) {
        auto* meet = std::get_if<MeetFrame>(&frame);
        if (!meet || meet->sender != link.player || meet->instance != welcome_.instance)
            return Finish(E_FAIL);
        met->meet = *meet;
        link.stage = Link::Stage::Established;
        link.Establish();
        needed_.erase(link.player);
        return CheckDone();
    }
    if (std::holds_alternative<DataFrame>(frame) || std::holds_alternative<InfoFrame>(frame))
        return met->early.push_back(std::move(frame));
    if (!std::holds_alternative<HeartbeatFrame>(frame))
        Finish(E_FAIL);
}

// A player lost on the way is needed again until the host says it is gone; if it never does,
// the host link's deadline ends the join.
void Joiner::OnMeetClosed(Link& link) {
    PlayerId id = link.player;
    std::erase_if(met_, [id](const Met& met) { return met.link->player == id; });
    needed_.insert(id);
}

void Joiner::OnRemove(PlayerId id) {
    if (id == welcome_.hostId)
        return Finish(E_FAIL);
    needed_.erase(id);
    std::erase_if(welcome_.members, [id](const Member& m) { return m.id == id; });
    if (Met* met = FindMet(id))
        met->link->Close();
    std::erase_if(met_, [id](const Met& met) { return met.link->player == id; });
    CheckDone();
}

Joiner::Met* Joiner::FindMet(PlayerId id) {
    auto at = std::ranges::find_if(met_, [id](const Met& met) { return met.link->player == id; });
    return at == met_.end() ? nullptr : &*at;
}

void Joiner::CheckDone() {
    if (!welcomed_ || !needed_.empty() || finished_)
        return;
    host_.link->Send(ReadyFrame{});
    host_.link->stage = Link::Stage::Established;
    host_.link->Establish();
    Finish(S_OK);
}

void Joiner::Finish(HRESULT result) {
    if (finished_)
        return;
    finished_ = true;
    if (FAILED(result)) {
        host_.link->Close();
        for (Met& met : met_)
            met.link->Close();
    }
    done_(result);
}

} // namespace platform::net
