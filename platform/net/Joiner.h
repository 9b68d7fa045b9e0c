// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/net/Frames.h"
#include "platform/net/Link.h"
#include "platform/net/PeerSettings.h"

#include <asio/ip/tcp.hpp>
#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace platform::net {

// The joining side of a connect: asks the host to join, then links with every player the host
// lists, then tells the host it is ready. The host link's handshake deadline bounds the whole
// join. Frames that players send before the join is done wait in the links' early lists.
class Joiner {
public:
    struct Request {
        asio::ip::tcp::endpoint host;
        Guid application;
        std::uint16_t listenPort = 0;
        PlayerData data;
    };
    // A player linked with during the join.
    struct Met {
        std::shared_ptr<Link> link;
        MeetFrame meet;
        std::vector<Frame> early;
    };
    using Done = std::function<void(HRESULT)>;

    Joiner(Network& network, const PeerSettings& settings, Request request, Done done);
    // Closes the links it still owns.
    ~Joiner();
    Joiner(const Joiner&) = delete;
    Joiner& operator=(const Joiner&) = delete;

    void Start();
    // Fails the join with DPNERR_USERCANCEL.
    void Cancel();
    void SetData(const PlayerData& data);

    // What a successful join leaves for the session to take over.
    const WelcomeFrame& Welcome() const { return welcome_; }
    const std::shared_ptr<Link>& HostLink() const { return host_.link; }
    const MeetFrame& HostMeet() const { return host_.meet; }
    std::vector<Frame>& HostEarly() { return host_.early; }
    std::vector<Met>& MetPlayers() { return met_; }

private:
    void OnHostFrame(Frame&& frame);
    void OnHostClosed();
    void OnWelcome(const WelcomeFrame& welcome);
    void MeetPlayer(const Member& member);
    void OnMeetFrame(Link& link, Frame&& frame);
    void OnMeetClosed(Link& link);
    void OnRemove(PlayerId id);
    Met* FindMet(PlayerId id);
    void CheckDone();
    void Finish(HRESULT result);

    Network& network_;
    PeerSettings settings_;
    Request request_;
    Done done_;
    Met host_;
    WelcomeFrame welcome_;
    bool welcomed_ = false;
    bool finished_ = false;
    std::vector<Met> met_;
    // Players listed by the host not linked with yet.
    std::set<PlayerId> needed_;
};

} // namespace platform::net
