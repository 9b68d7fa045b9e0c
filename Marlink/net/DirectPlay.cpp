// SPDX-License-Identifier: GPL-3.0-or-later
#include "Marlink/net/DirectPlay.h"

#include "Marlink/net/PlayerRecord.h"
#include "Marlink/ui/SearchPlayers.h"
#include "platform/core/Desktop.h"
#include "platform/core/Wnd.h"
#include "platform/net/HostName.h"
#include "tarvel/Timing.h"
#include "tarvel/dialogs/MessageBox.h"
#include "tarvel/table/Decoration.h"

#include <algorithm>
#include <arpa/inet.h>
#include <type_traits>
#include <utility>
#include <variant>

using namespace platform::net;

namespace {

constexpr const char* kNoPeerText = "Ошибка! Установите DirectX8 и выше!";
constexpr const char* kPortTakenText = "Возможно этот порт используется.\nИзмените значение порта.";
constexpr const char* kHostFailedText = "Невозможно создать игру!";
constexpr const char* kCreateFailedText = "Не невозможно создать игру!";
constexpr const char* kNoGameText =
    "Невозможно подключиться к игре!\nИзмените адрес и(или) порт хоста.";
constexpr const char* kSessionFullText =
    "В игре уже максимальное количество игроков!\nСоздайте новую игру!";
constexpr const char* kSeveralGamesText = "Найдено более одной игры!";
constexpr const char* kSearchText = "Поиск игры!";
constexpr const char* kCreateText = "Создание игры!";
constexpr const char* kHostTitle = "Хост-игрок";
constexpr const char* kClientTitle = "Клиент-игрок";
constexpr const char* kLoopback = "127.0.0.1";
constexpr const char* kBroadcast = "255.255.255.255";

bool IsLoopback(const LocalAddress& a) {
    return (ntohl(a.address) >> 24) == 127;
}

std::uint16_t PortOf(int port) {
    return static_cast<std::uint16_t>(std::clamp(port, 0, 65535));
}

} // namespace

CDirectPlay::CDirectPlay() = default;

CDirectPlay::~CDirectPlay() {
    cancelSearch = true;
    peer.Close();
}

void CDirectPlay::SetOwner(platform::Wnd* view, CDecoration* decoration, CSearchPlayers* search) {
    ownerView = view;
    table = decoration;
    searchWindow = search;
}

HRESULT CDirectPlay::CreatePeer() {
    peer.Close();
    if (HRESULT hr =
            peer.Initialize([this](const Event& event) { OnPeerEvent(event); }, peerSettings);
        FAILED(hr))
        return hr;
    peerMade = true;
    CDecoration* t = table;
    return t ? SetPlayerData(t->Player(1).data) : S_OK;
}

HRESULT CDirectPlay::SetPlayerData(const CDataPlayer& record) {
    return peer.SetPeerInfo(EncodePlayerRecord(record));
}

std::optional<CDirectPlay::PlayerInfo> CDirectPlay::GetPlayerInfo(PlayerId id) const {
    PlayerInfo info;
    std::size_t size = 0;
    if (peer.GetPeerInfo(id, info.data.bytes, &size, &info.flags) != S_OK)
        return std::nullopt;
    info.data.size = static_cast<std::uint8_t>(size);
    return info;
}

HRESULT CDirectPlay::GetPlayerData(PlayerId id, CDataPlayer& record) const {
    const std::optional<PlayerInfo> info = GetPlayerInfo(id);
    if (!info)
        return DPNERR_INVALIDPLAYER;
    record = DecodePlayerRecord(info->data.View());
    return S_OK;
}

HRESULT CDirectPlay::SendToAll(std::span<const std::uint8_t> message, bool toOthersOnly) {
    return peer.SendToAll(message, toOthersOnly ? Peer::Loopback::No : Peer::Loopback::Yes);
}

HRESULT CDirectPlay::SendToPlayer(PlayerId id, std::span<const std::uint8_t> message) {
    return peer.SendToPlayer(id, message);
}

// The loopback addresses go last, as the session lists them: the first address is the one a
// user tells the others, and the machine has only its loopback when the first is one.
void CDirectPlay::ReadLocalAddresses() {
    std::vector<LocalAddress> read = platform::net::ReadLocalAddresses();
    std::stable_partition(read.begin(), read.end(),
                          [](const LocalAddress& a) { return !IsLoopback(a); });
    const std::lock_guard lock(mutex_);
    localAddresses = std::move(read);
}

std::vector<LocalAddress> CDirectPlay::LocalAddresses() const {
    const std::lock_guard lock(mutex_);
    return localAddresses;
}

std::string CDirectPlay::HostAddress() const {
    const std::lock_guard lock(mutex_);
    return hostAddress;
}

void CDirectPlay::SetHostAddress(const std::string& address) {
    const std::lock_guard lock(mutex_);
    hostAddress = address;
}

void CDirectPlay::DoGame() {
    if (!PrepareDialog())
        return;
    if (connectDlg.DoModal() != platform::IDOK)
        return;
    if (connectDlg.connected) {
        Disconnect();
        return;
    }
    manual = connectDlg.automatic == 0;
    StartChosen();
}

bool CDirectPlay::PrepareDialog() {
    connectDlg.title = CConnectDlg::kCaption;
    connectDlg.connected = role != kNoSession;
    if (role == kHost) {
        connectDlg.title = kHostTitle;
        std::vector<Endpoint> own;
        if (SUCCEEDED(peer.GetLocalHostAddresses(&own)) && !own.empty()) {
            SetHostAddress(own.front().host);
            port = own.front().port;
        }
    } else if (role == kClient) {
        connectDlg.title = kClientTitle;
        const CDecoration* t = table;
        for (int seat = 1; t && seat <= std::min(t->numberPlayers, CDecoration::kMaxPlayers);
             ++seat) {
            // A seat not filled yet (a watcher before his first table) is empty, not
            // unreadable: it must not keep the user from leaving.
            if (t->Player(seat).data.playerId == 0)
                continue;
            const std::optional<PlayerInfo> info = GetPlayerInfo(t->Player(seat).data.playerId);
            if (!info)
                return false;
            Endpoint host;
            if (info->flags == DPNPLAYER_HOST &&
                SUCCEEDED(peer.GetPeerAddress(t->Player(seat).data.playerId, &host))) {
                SetHostAddress(host.host);
                port = host.port;
                break;
            }
        }
    }
    if (connectDlg.connected) {
        connectDlg.address = HostAddress();
    } else {
        ReadLocalAddresses();
        connectDlg.addressList.clear();
        for (const LocalAddress& a : LocalAddresses())
            connectDlg.addressList.push_back(DottedAddress(a.address));
    }
    connectDlg.port = port;
    return true;
}

// A stop that came before (a game's animations cut short, a search stopped) is over: this
// search runs its bar and goes through its ports.
void CDirectPlay::StartChosen() {
    // The session's thread starts with the first search or creation, not with the program.
    if (!peerMade && FAILED(CreatePeer())) {
        searchThread.Post([this] { ShowMessage(kNoPeerText); });
        return;
    }
    cancelSearch = false;
    if (CSearchPlayers* search = searchWindow)
        search->stopProgress = false;
    if (!Manual()) {
        searchThread.Post([this] { SearchGame(); });
        return;
    }
    port = connectDlg.port;
    SetHostAddress(connectDlg.address);
    if (connectDlg.create)
        searchThread.Post([this] { HostGame(); });
    else
        searchThread.Post([this] { SearchGame(); });
}

void CDirectPlay::Disconnect() {
    if (FAILED(peer.Close()))
        return;
    peerMade = false;
    role = kNoSession;
    port = kFirstPort;
}

HRESULT CDirectPlay::HostGame() {
    ReadLocalAddresses();
    if (LocalAddresses().empty())
        return platform::E_NOTIMPL;
    ApplicationDescription description;
    description.flags = DPNSESSION_MIGRATE_HOST | DPNSESSION_NODPNSVR;
    description.application = kApplication;
    description.maxPlayers = kMaxPlayers;
    // Every interface of the machine, as the list of its addresses would name them.
    const HRESULT hr = peer.Host(description, PortOf(port));
    if (FAILED(hr)) {
        // A failed hosting leaves the session as it was, ready for the next try.
        if (Manual())
            ShowMessage(hr == DPNERR_INVALIDDEVICEADDRESS ? kPortTakenText : kHostFailedText);
        return hr;
    }
    HideSearch();
    return hr;
}

void CDirectPlay::CreateGame() {
    if (cancelSearch)
        return;
    while (FAILED(HostGame())) {
        if (port >= kLastPort) {
            port = kFirstPort;
            HideSearch();
            ShowMessage(kCreateFailedText);
            return;
        }
        ++port;
    }
}

HRESULT CDirectPlay::SearchGame() {
    ShowSearch(kSearchText);
    if (!Manual()) {
        ReadLocalAddresses();
        const std::vector<LocalAddress> local = LocalAddresses();
        SetHostAddress(local.empty() || IsLoopback(local.front()) ? kLoopback : kBroadcast);
    }
    // The user may name the host: resolved here, on the search thread, where a slow name
    // service holds nobody.
    const std::optional<std::string> target = ResolveHost(HostAddress());
    ++runningOperations;
    const HRESULT hr =
        target ? peer.EnumHosts(kApplication, *target, PortOf(port), kSearchTimeout, &enumHandle)
               : DPNERR_INVALIDHOSTADDRESS;
    // A search that cannot start ends as one that found nothing, so that it always ends.
    if (FAILED(hr))
        EndOperation([this] { EndSearch({}); });
    return hr;
}

HRESULT CDirectPlay::ConnectToHost(const Endpoint& host,
                                   const ApplicationDescription& description) {
    ++runningOperations;
    const HRESULT hr = peer.Connect(description, host.host, host.port, &connectHandle);
    if (FAILED(hr))
        --runningOperations;
    return hr;
}

void CDirectPlay::EndOperation(std::function<void()> next) {
    searchThread.Post(std::move(next));
    --runningOperations;
}

void CDirectPlay::EndSearch(std::vector<FoundHost> hosts) {
    if (hosts.empty()) {
        OnConnectResult(platform::E_FAIL);
        return;
    }
    SetHostAddress(hosts.front().address.host);
    if (hosts.size() > 1)
        ShowMessage(kSeveralGamesText);
    // A join that cannot start ends as a failed one, so that the search window goes.
    if (const HRESULT hr = ConnectToHost(hosts.front().address, hosts.front().description);
        FAILED(hr))
        OnConnectResult(hr);
}

void CDirectPlay::OnConnectResult(HRESULT code) {
    if (code == S_OK) {
        HideSearch();
        return;
    }
    if (Manual()) {
        HideSearch();
        ShowMessage(code == platform::E_FAIL     ? kNoGameText
                    : code == DPNERR_SESSIONFULL ? kSessionFullText
                                                 : "");
        return;
    }
    if (cancelSearch)
        return;
    if (port >= kLastPort) {
        ShowSearch(kCreateText);
        timing::Wait(kCreatePause);
        port = kFirstPort;
        CreateGame();
        return;
    }
    ++port;
    SearchGame();
}

void CDirectPlay::OnPeerEvent(const Event& event) {
    std::visit(
        [this](const auto& e) {
            using E = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<E, EnumHostsResponse>) {
                OnEnumResponse(e);
            } else if constexpr (std::is_same_v<E, AsyncOpComplete>) {
                OnAsyncOpComplete(e);
            } else if constexpr (std::is_same_v<E, IndicateConnect>) {
                Post(WM_NET_JOIN_ASKED, 0, 0);
            } else if constexpr (std::is_same_v<E, CreatePlayer>) {
                OnCreatePlayer(e);
            } else if constexpr (std::is_same_v<E, DestroyPlayer>) {
                lastEventPlayer = e.id;
                Post(WM_NET_PLAYER_DESTROYED, e.id, 0);
            } else if constexpr (std::is_same_v<E, PeerInfoChanged>) {
                lastEventPlayer = e.id;
                Post(WM_NET_PLAYER_CHANGED, e.id, 0);
            } else if constexpr (std::is_same_v<E, Receive>) {
                OnReceive(e);
            } else if constexpr (std::is_same_v<E, HostMigrate>) {
                if (e.newHost == localPlayerId)
                    role = kHost;
            } else if constexpr (std::is_same_v<E, ConnectComplete>) {
                OnConnectComplete(e);
            }
        },
        event);
}

void CDirectPlay::OnEnumResponse(const EnumHostsResponse& response) {
    if (response.handle != enumHandle)
        return;
    const bool known = std::any_of(foundHosts.begin(), foundHosts.end(), [&](const FoundHost& h) {
        return h.description.instance == response.description.instance;
    });
    if (!known)
        foundHosts.push_back({response.sender, response.description});
}

void CDirectPlay::OnAsyncOpComplete(const AsyncOpComplete& complete) {
    if (complete.handle != enumHandle)
        return;
    enumHandle = 0;
    EndOperation(
        [this, hosts = std::exchange(foundHosts, {})]() mutable { EndSearch(std::move(hosts)); });
}

void CDirectPlay::OnCreatePlayer(const CreatePlayer& created) {
    ++sessionPlayers;
    // The session settles the local player first, after hosting or joining.
    if (role == kNoSession) {
        localPlayerId = created.id;
        if (created.flags & DPNPLAYER_HOST)
            role = kHost;
        else if (created.flags & DPNPLAYER_LOCAL)
            role = kClient;
    }
    lastEventPlayer = created.id;
    auto record = std::make_unique<CDataPlayer>();
    if (role == kHost) {
        *record = DecodePlayerRecord(created.data.View());
        record->playerId = created.id;
    }
    if (Post(WM_NET_PLAYER_CREATED, reinterpret_cast<platform::WPARAM>(record.get()), 0))
        static_cast<void>(record.release()); // the view's now
}

void CDirectPlay::OnReceive(const Receive& received) {
    // A message has at least its type byte.
    if (received.data.empty())
        return;
    const auto type = static_cast<std::int8_t>(received.data.front());
    auto copy = std::make_unique<Received>(Received{received.sender, received.data});
    const platform::UINT msg = (type == 1 || type == 2) ? WM_NET_HANDSHAKE : WM_NET_MESSAGE;
    if (Post(msg, static_cast<platform::WPARAM>(static_cast<std::intptr_t>(type)),
             reinterpret_cast<platform::LPARAM>(copy.get())))
        static_cast<void>(copy.release()); // the view's now
}

void CDirectPlay::OnConnectComplete(const ConnectComplete& complete) {
    if (complete.handle == connectHandle) {
        connectHandle = 0;
        EndOperation([this, result = complete.result] { OnConnectResult(result); });
    }
    Post(WM_NET_CONNECTED, static_cast<platform::WPARAM>(complete.result), 0);
}

std::unique_ptr<CDataPlayer> CDirectPlay::TakePlayer(platform::WPARAM wParam) {
    return std::unique_ptr<CDataPlayer>(reinterpret_cast<CDataPlayer*>(wParam));
}

std::unique_ptr<CDirectPlay::Received> CDirectPlay::TakeMessage(platform::LPARAM lParam) {
    return std::unique_ptr<Received>(reinterpret_cast<Received*>(lParam));
}

bool CDirectPlay::Post(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam) const {
    platform::Wnd* view = ownerView;
    return view && view->PostMessage(msg, wParam, lParam);
}

void CDirectPlay::ShowMessage(const std::string& text) const {
    if (CDecoration* t = table)
        t->MessageWnd(text, static_cast<int>(CMessageBox::kOneButton));
}

void CDirectPlay::ShowSearch(const std::string& text) const {
    CSearchPlayers* search = searchWindow;
    if (!search)
        return;
    search->SetSearchText(text);
    // A bar that runs already goes on.
    search->ShowSearch(true);
}

void CDirectPlay::HideSearch() const {
    if (CSearchPlayers* search = searchWindow)
        search->ShowSearch(false);
}
