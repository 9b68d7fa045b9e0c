// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Marlink/net/TaskThread.h"
#include "Marlink/ui/ConnectDlg.h"
#include "platform/core/Messages.h"
#include "platform/net/ApplicationDescription.h"
#include "platform/net/Events.h"
#include "platform/net/LocalAddresses.h"
#include "platform/net/Peer.h"
#include "platform/net/Types.h"
#include "tarvel/players/DataPlayer.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

class CDecoration;
class CSearchPlayers;

namespace platform {
class Wnd;
}

// The network session of Marlink: it creates a game or finds and joins one, sends the game's
// messages, and turns the session's events into window messages for the game view, which does
// all game work on its own thread.
//
// Threads: the session's events arrive on the session's thread, which only posts. The search,
// the joining and the creation of a game run on a thread of this object (searchThread), where
// they may wait for a message to be closed and for the pause before a game is created. DoGame
// runs on the view's thread. Neither thread runs before the first search or creation.
class CDirectPlay {
public:
    using HRESULT = platform::net::HRESULT;
    using PlayerId = platform::net::PlayerId;

    // The messages to the owner view, all posted.
    // wParam: the result code.
    static constexpr platform::UINT WM_NET_CONNECTED = platform::WM_USER + 1;
    // Someone asks to join this session.
    static constexpr platform::UINT WM_NET_JOIN_ASKED = platform::WM_USER + 2;
    // wParam: a new CDataPlayer, owned by the receiver: TakePlayer.
    static constexpr platform::UINT WM_NET_PLAYER_CREATED = platform::WM_USER + 3;
    // wParam: the player's id.
    static constexpr platform::UINT WM_NET_PLAYER_DESTROYED = platform::WM_USER + 4;
    static constexpr platform::UINT WM_NET_PLAYER_CHANGED = platform::WM_USER + 5;
    // The ready handshake's messages (types 1 and 2), then every other one. wParam: the type
    // byte, sign-extended; lParam: a copy of the message with its sender, owned by the
    // receiver: TakeMessage.
    static constexpr platform::UINT WM_NET_HANDSHAKE = platform::WM_USER + 10;
    static constexpr platform::UINT WM_NET_MESSAGE = platform::WM_USER + 11;

    static constexpr platform::net::Guid kApplication{
        0xC32C8EC1, 0x2406, 0x498C, {0x87, 0x30, 0x50, 0x8C, 0x4F, 0xA1, 0x1C, 0xF3}};
    static constexpr int kFirstPort = 2301;
    static constexpr int kLastPort = 2309;
    static constexpr std::uint32_t kMaxPlayers = 4;
    // How long a search waits for answers: long enough for a wireless LAN's round trip.
    static constexpr std::chrono::milliseconds kSearchTimeout{250};
    // The pause before a game is created when none was found.
    static constexpr std::chrono::milliseconds kCreatePause{1000};

    enum Role : int { kNoSession = 0, kHost = 1, kClient = 2 };

    struct FoundHost {
        platform::net::Endpoint address;
        platform::net::ApplicationDescription description;
    };
    // A received message and the player the session got it from.
    struct Received {
        PlayerId sender = 0;
        std::vector<std::uint8_t> bytes;
    };
    // What the session knows of a player.
    struct PlayerInfo {
        std::uint32_t flags = 0;
        platform::net::PlayerData data;
    };

    // Players in this session: counted up by the session's events, down by the view.
    std::atomic<int> sessionPlayers{0};
    // The session's waits and limits, taken when the session is made. A party played at no
    // pace sends thousands of messages a second, far past the read limits that bound what a
    // person's game sends; tests that play so raise them.
    platform::net::PeerSettings peerSettings;

    CDirectPlay();
    // Leaves the session and ends the search. A search may be waiting for its message to be
    // closed: the view closes its table's messages before (CDecoration::CloseMessages).
    ~CDirectPlay();
    CDirectPlay(const CDirectPlay&) = delete;
    CDirectPlay& operator=(const CDirectPlay&) = delete;

    // The view that gets the messages, the table whose message window shows the failures and
    // whose seats are the players, and the search window; set once the view's window exists.
    void SetOwner(platform::Wnd* view, CDecoration* table, CSearchPlayers* search);

    // A fresh session, which carries seat 1's record; made at the first search or creation
    // after the start or a leaving, records set before then are kept by the table only.
    HRESULT CreatePeer();
    HRESULT SetPlayerData(const CDataPlayer& record);
    std::optional<PlayerInfo> GetPlayerInfo(PlayerId id) const;
    HRESULT GetPlayerData(PlayerId id, CDataPlayer& record) const;
    // Guaranteed and in order, never waited for.
    HRESULT SendToAll(std::span<const std::uint8_t> message, bool toOthersOnly);
    HRESULT SendToPlayer(PlayerId id, std::span<const std::uint8_t> message);

    void ReadLocalAddresses();
    std::vector<platform::net::LocalAddress> LocalAddresses() const;

    // The connection command: the dialog, then leaving the session, or the search or creation
    // chosen in it. View's thread.
    void DoGame();
    // Creates a game on port.
    HRESULT HostGame();
    // Creates a game on the first port from port on that can be had.
    void CreateGame();
    // Looks for a game on port at the host address, a host name or an IPv4 or IPv6 address,
    // which is resolved here: on the search thread only.
    HRESULT SearchGame();
    HRESULT ConnectToHost(const platform::net::Endpoint& host,
                          const platform::net::ApplicationDescription& description);
    // The end of a search or of a join.
    void OnConnectResult(HRESULT code);
    // The session's events, on its thread.
    void OnPeerEvent(const platform::net::Event& event);

    // The payloads of the messages above, taken by their receiver.
    static std::unique_ptr<CDataPlayer> TakePlayer(platform::WPARAM wParam);
    static std::unique_ptr<Received> TakeMessage(platform::LPARAM lParam);

    std::string HostAddress() const;
    void SetHostAddress(const std::string& address);
    // Nothing is searched, joined or created now, nor about to be.
    bool IsSearchIdle() const { return runningOperations == 0 && searchThread.IsIdle(); }

    std::atomic<int> role{kNoSession};
    std::atomic<PlayerId> lastEventPlayer{0};
    std::atomic<PlayerId> localPlayerId{0};
    std::atomic<int> port{kFirstPort};
    // Set to stop a running automatic search or creation.
    std::atomic<bool> cancelSearch{false};
    CConnectDlg connectDlg;

private:
    // The search, the end of the search and the joining, on the session's thread.
    void OnEnumResponse(const platform::net::EnumHostsResponse& response);
    void OnAsyncOpComplete(const platform::net::AsyncOpComplete& complete);
    void OnCreatePlayer(const platform::net::CreatePlayer& created);
    void OnReceive(const platform::net::Receive& received);
    void OnConnectComplete(const platform::net::ConnectComplete& complete);
    // The end of the search with the answers it collected, on the search thread.
    void EndSearch(std::vector<FoundHost> hosts);
    // Hands what follows a search or a join to the search thread.
    void EndOperation(std::function<void()> next);

    // Fills the dialog from the session; false when a player cannot be read.
    bool PrepareDialog();
    void StartChosen();
    void Disconnect();
    bool Manual() const { return manual.load(); }
    bool Post(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam) const;
    void ShowMessage(const std::string& text) const;
    void ShowSearch(const std::string& text) const;
    void HideSearch() const;

    // Written and read on the session's thread only: the handle is set inside the call that
    // starts the operation, and its end is an event on the same thread.
    std::vector<FoundHost> foundHosts;
    platform::net::Handle enumHandle = 0;
    platform::net::Handle connectHandle = 0;

    std::atomic<platform::Wnd*> ownerView{nullptr};
    std::atomic<CDecoration*> table{nullptr};
    std::atomic<CSearchPlayers*> searchWindow{nullptr};
    // The dialog's mode at its last OK, read by the search thread.
    std::atomic<bool> manual{false};
    // The session is initialised: from the first search or creation to the leaving.
    bool peerMade = false;
    // Searches and joins started whose end has not been handed to the search thread yet.
    std::atomic<int> runningOperations{0};

    mutable std::mutex mutex_;
    std::string hostAddress = "127.0.0.1";
    std::vector<platform::net::LocalAddress> localAddresses;

    platform::net::Peer peer;
    // Declared last: it goes first, so that no task outlives what it uses.
    CTaskThread searchThread;
};
