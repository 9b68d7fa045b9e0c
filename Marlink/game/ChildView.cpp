// SPDX-License-Identifier: GPL-3.0-or-later
// The view's window side: creation, the session's players, timers, commands, keys and the
// settings. Everything here runs on the view's thread.
#include "Marlink/game/ChildView.h"

#include "platform/core/Cp1251.h"
#include "platform/core/Desktop.h"
#include "tarvel/dialogs/Registry.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

using platform::LPARAM;
using platform::LRESULT;
using platform::UINT;
using platform::WPARAM;

namespace {

constexpr const char* kConnectText = "Подключитесь к сети!";
constexpr const char* kWaitPlayersText = "Ждем подключения игроков!";
constexpr const char* kStartPartyText = "Вам начинать партию!";
constexpr const char* kDisconnectedText = "Вы отключились от сети!";
constexpr const char* kWaitInitText = "Подождите инициализацию игры и повторите свои действия.";
constexpr const char* kPartyRunsQuestion =
    "Текущая партия не закончена!\nВы действительно желаете начать новую партию?";
constexpr const char* kNewPlayersQuestion =
    "В игре есть новые игроки.Вы желаете подключить их к игре?";
// The pack waits above the table, out of sight.
constexpr int kPackX = 5;
constexpr int kPackY = -100;

std::unique_ptr<platform::RegistryKey> OpenKey() {
    return platform::RegistryKey::Open(CChildView::kRegistryKey);
}

} // namespace

CChildView::CChildView() = default;

CChildView::~CChildView() {
    Shutdown();
}

void CChildView::Shutdown() {
    CTableView::Shutdown();
    sendQueue.StopAnswering();
}

bool CChildView::Create(platform::Wnd* frame, const platform::Rect& rect) {
    if (!CreateWnd(frame, rect))
        return false;
    directPlay.SetOwner(this, &table, &searchWindow);
    table.numberPlayers = 1;
    table.InitDecoration(this, true);
    table.pack.CardsToPack();
    table.pack.SetPackPos(kPackX, kPackY);
    LoadSettings();
    if (table.requestName)
        table.SetPlayersName();
    table.Player(1).SetMoney(table.amountMoney);
    directPlay.SetPlayerData(table.Player(1).data);
    statistics.InitWnd(this);
    searchWindow.Create(this);
    chat.Create(this, table.chatVisible);
    ShowLabel(kConnectText);
    const platform::Size size = GetSize();
    OnSize(size.cx, size.cy);
    return true;
}

void CChildView::OnDestroy() {
    if (destroyed)
        return;
    destroyed = true;
    SaveSettings();
}

// Without a key every value reads as its default, as on a first start.
void CChildView::LoadSettings() {
    table.ReadSettingFromReg(OpenKey().get());
}

void CChildView::SaveSettings() {
    if (const auto key = OpenKey())
        table.WriteSettingToReg(key.get());
}

bool CChildView::IsIdle() const {
    return CTableView::IsIdle() && searchWindow.progressRunning == 0 && heldCount == 0;
}

void CChildView::StopProcesses() {
    CTableView::StopProcesses();
    searchWindow.stopProgress = true;
    directPlay.cancelSearch = true;
}

void CChildView::Release() {
    CTableView::Release();
    searchWindow.stopProgress = false;
    directPlay.cancelSearch = false;
    SetNextGameEnabled(0);
}

void CChildView::SetCommandsEnabled(bool enabled) {
    if (std::exchange(commandsEnabled, enabled) != enabled)
        CommandsChanged();
}

void CChildView::SetNextGameEnabled(int enabled) {
    if (std::exchange(nextGameEnabled, enabled) != enabled)
        CommandsChanged();
}

FlushState CChildView::StateAtFlush() const {
    FlushState state;
    state.currentPlayer = rules.currentPlayer;
    state.gameNumber = rules.gameNumber;
    state.clickedCard = clickedCard;
    return state;
}

// The seats after the session's count, and those of players gone whom no step has let the
// table forget yet, are nobody's.
std::vector<std::uint32_t> CChildView::AwaitedPeers() const {
    std::vector<std::uint32_t> peers;
    const int players = std::min(directPlay.sessionPlayers.load(), CDecoration::kMaxPlayers);
    for (int seat = 2; seat <= players; ++seat)
        if (const CDataPlayer& p = table.Player(seat).data;
            p.playerId != 0 && p.flag == 1 && directPlay.GetPlayerInfo(p.playerId))
            peers.push_back(p.playerId);
    return peers;
}

LRESULT CChildView::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    const LRESULT result = HandleMessage(msg, wParam, lParam);
    // Whatever it was, this peer may be idle after it: the ready handshake goes on at once.
    sendQueue.OnIdle();
    return result;
}

LRESULT CChildView::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    // A player who comes or goes, or a host who goes, changes what the toolbar offers.
    case CDirectPlay::WM_NET_PLAYER_CREATED:
        OnPlayerCreated(*CDirectPlay::TakePlayer(wParam));
        CommandsChanged();
        return 0;
    case CDirectPlay::WM_NET_PLAYER_DESTROYED:
        OnPlayerDestroyed(static_cast<CDirectPlay::PlayerId>(wParam));
        CommandsChanged();
        return 0;
    case CDirectPlay::WM_NET_PLAYER_CHANGED:
        OnPlayerChanged(static_cast<CDirectPlay::PlayerId>(wParam));
        return 0;
    case CDirectPlay::WM_NET_HANDSHAKE: {
        const std::unique_ptr<CDirectPlay::Received> received = CDirectPlay::TakeMessage(lParam);
        sendQueue.OnHandshake(received->bytes, received->sender);
        return 0;
    }
    case CDirectPlay::WM_NET_MESSAGE:
        OnGameMessage(*CDirectPlay::TakeMessage(lParam));
        return 0;
    case WM_NET_FAILED:
        table.MessageWnd(reinterpret_cast<const char*>(wParam),
                         static_cast<int>(CMessageBox::kOneButton));
        return 0;
    case platform::WM_CARD_CLICKED:
        clickedCard = reinterpret_cast<CCard*>(wParam);
        OnCardClicked(clickedCard);
        return 0;
    case platform::WM_PUBLIC_SETTING:
        table.OnPublicSetting(static_cast<unsigned>(wParam), static_cast<std::int32_t>(lParam));
        chat.ShowBoard(table.chatVisible);
        return 0;
    case platform::WM_CHAT_CHANGED:
        sendQueue.SendChat(chat.input.GetText());
        return 0;
    case platform::WM_TIMER:
        OnTimerMessage(static_cast<std::uintptr_t>(wParam));
        table.messageLine.OnTimer(static_cast<std::uintptr_t>(wParam));
        return CTableView::WindowProc(msg, wParam, lParam);
    default:
        return CTableView::WindowProc(msg, wParam, lParam);
    }
}

void CChildView::OnTimerMessage(std::uintptr_t id) {
    if (id == kNextGameTimer && IsIdle()) {
        KillTimer(kNextGameTimer);
        OnNextGame();
    }
}

// The host seats whoever joins: at once while no party runs, as a waiting player otherwise.
void CChildView::OnPlayerCreated(const CDataPlayer& record) {
    if (directPlay.role != CDirectPlay::kHost)
        return;
    const int players = std::min(directPlay.sessionPlayers.load(), CDecoration::kMaxPlayers);
    CPlayer& seat = table.Player(players);
    if (partyEnded) {
        table.numberPlayers = players;
        seat.CopyDataPlayer(record);
        seat.data.flag = 1;
        if (players == 1) {
            ShowLabel(kWaitPlayersText);
        } else {
            sendQueue.QueueMessage(gamemsg::msgInitPlayers);
            ShowLabel(kStartPartyText);
        }
    } else {
        seat.CopyDataPlayer(record);
        seat.data.flag = 0;
        sendQueue.QueueMessage(gamemsg::msgInitNewPlayers);
    }
    ShowSeats();
}

// The table changes when no step works on it any more.
void CChildView::OnPlayerDestroyed(CDirectPlay::PlayerId id) {
    const int before = directPlay.sessionPlayers--;
    sendQueue.OnPlayerLeft();
    WhenTableFree([this, id, before] {
        RemovePlayer(id, before);
        // The seats may have moved, or the party ended: what waited is looked at again.
        if (!held.empty())
            ReleaseHeld();
    });
}

void CChildView::RemovePlayer(CDirectPlay::PlayerId id, int playersBefore) {
    DropHeld(id);
    if (playersBefore <= 1) {
        // This peer itself has left the session.
        directPlay.sessionPlayers = 0;
        ShowLabel(kConnectText);
        SitAlone(0);
        table.MessageWnd(kDisconnectedText, static_cast<int>(CMessageBox::kOneButton));
        return;
    }
    // Leaving, this peer is told of every other player first: none of them has left the
    // game, this player has, which his own end says.
    if (directPlay.role == CDirectPlay::kNoSession)
        return;
    if (directPlay.sessionPlayers == 1) {
        ShowLabel(kWaitPlayersText);
        SitAlone(1);
        return;
    }
    // Any of the four seats: a waiting player sits after the players of the party.
    int seat = 1;
    while (seat <= CDecoration::kMaxPlayers && table.Player(seat).data.playerId != id)
        ++seat;
    // Counted but never seated here (gone before the host's list came): nobody to tell of.
    if (id == 0 || seat > CDecoration::kMaxPlayers)
        return;
    CDataPlayer& record = table.Player(seat).data;
    const std::string name = table.Player(seat).GetName();
    const bool partyPlayer = record.flag == 1;
    record.playerId = 0;
    if (partyPlayer)
        --table.numberPlayers;
    // The seats close up before anyone is told, so that the message shows the table as it is.
    CompactSeats();
    ShowSeats();
    AfterPlayerLeft(name, partyPlayer);
    ShowSeats();
}

void CChildView::SitAlone(std::uint8_t ownFlag) {
    table.numberPlayers = 1;
    table.Player(1).SetMoney(table.amountMoney);
    table.Player(1).data.flag = ownFlag;
    EndParty();
    ShowSeats();
}

// The players still here move up into seats 1, 2, ... in their order; the rest are empty.
void CChildView::CompactSeats() {
    const auto before = SeatIds();
    std::vector<CDataPlayer> kept;
    for (int seat = 1; seat <= CDecoration::kMaxPlayers; ++seat)
        if (table.Player(seat).data.playerId != 0)
            kept.push_back(table.Player(seat).data);
    for (int seat = 1; seat <= CDecoration::kMaxPlayers; ++seat)
        table.Player(seat).CopyDataPlayer(static_cast<std::size_t>(seat) <= kept.size()
                                              ? kept[static_cast<std::size_t>(seat - 1)]
                                              : CDataPlayer());
    // On a watcher's table other watchers sit among the party, whose seats move up.
    if (!TakesPart())
        FollowSeats(before);
}

void CChildView::AfterPlayerLeft(const std::string& name, bool partyPlayer) {
    const auto say = [this](const std::string& text) {
        return table.MessageWnd(text, static_cast<int>(CMessageBox::kOneButton));
    };
    const std::string left = "Игру покинул игрок " + name + "!";
    if (!TakesPart()) {
        if (!partyPlayer) {
            say(left);
            return;
        }
        say(left + "\nВозможно начало новой партии!");
        ShowLabel(kWaitPartyText);
        EndParty();
        return;
    }
    if (!partyPlayer) {
        if (directPlay.role == CDirectPlay::kHost)
            sendQueue.QueueMessage(gamemsg::msgDataNewPlayers);
        return;
    }
    // Closed any other way than with "ОК", the message leaves the party as it is.
    if (say(left + "\nПартия прервана!") != CMessageBox::kFirst)
        return;
    if (directPlay.role == CDirectPlay::kHost) {
        ShowLabel(kStartPartyText);
        if (table.numberPlayers == 1)
            sendQueue.QueueMessage(gamemsg::msgReInitPlayers);
    } else {
        ShowLabel(kWaitPartyText);
    }
    SetTitle(kTitle);
    EndParty();
}

// A party broken off ends all of it here: a deal under way (a void one whose dealer has gone
// too), the dealing of this peer, the new-party command's wait for the players, the next
// game. The next party deals afresh.
void CChildView::EndParty() {
    // Whatever waited belongs to the party that has ended.
    ForgetHeld();
    watch = Watch::ByTables;
    recordsKnown = false;
    table.pack.CardsToPack();
    partyEnded = true;
    dealDone = true;
    initiator = false;
    awaitingPlayers = false;
    // The stakes of a game broken off belong to nobody now; the next party starts from 0.
    table.bank.SetMoney(0);
    // A click whose card was under way ends with the party, or no card could be clicked in
    // the next one.
    clickEnabled = true;
    SetNextGameEnabled(0);
    CommandsChanged();
}

void CChildView::OnPlayerChanged(CDirectPlay::PlayerId id) {
    CDataPlayer record;
    if (platform::FAILED(directPlay.GetPlayerData(id, record)))
        return;
    // A step may be reading the names (the mover's label): the new one waits for the table.
    WhenTableFree([this, id, name = platform::Cp1251ToUtf8(record.name)] {
        for (int seat = 1; seat <= CDecoration::kMaxPlayers; ++seat)
            if (table.Player(seat).data.playerId == id) {
                table.Player(seat).SetName(name);
                chat.SetPlayerName(seat - 1, table.Player(seat).GetName());
                return;
            }
    });
}

void CChildView::ShowLabel(const std::string& text) {
    table.messageLine.SetText(text);
    table.messageLine.ShowText(true);
}

// Seats 1 to numberPlayers are shown, the others hidden, and the table laid out for them.
void CChildView::ShowSeats() {
    for (int seat = 1; seat <= CDecoration::kMaxPlayers; ++seat)
        table.Player(seat).Show(seat <= table.numberPlayers);
    const platform::Size size = GetSize();
    OnSize(size.cx, size.cy);
}

void CChildView::OnSize(int cx, int cy) {
    CTableView::OnSize(cx, cy);
    searchWindow.CenterAt(cx / 2, cy / 2);
    LayOutChat(cx, cy);
}

// Players change with every resize the table gets for them: the rows' names and lines follow
// here, so that a row shows what the player now at its seat typed; a player gone takes his
// line with him.
void CChildView::LayOutChat(int cx, int cy) {
    const int players = std::min(directPlay.sessionPlayers.load(), CDecoration::kMaxPlayers);
    chat.SetSize(CChatTablo::SizeClassOf(cx), players);
    const platform::Size size = chat.GetSize();
    chat.SetPos({cx - size.cx - CChatTablo::kCornerGap, cy - size.cy - CChatTablo::kCornerGap});
    std::map<CDirectPlay::PlayerId, std::string> kept;
    for (int seat = 2; seat <= CDecoration::kMaxPlayers; ++seat) {
        const auto index = static_cast<std::size_t>(seat - 1);
        const CDirectPlay::PlayerId id = seat <= players ? table.Player(seat).data.playerId : 0;
        if (seat <= players)
            chat.SetPlayerName(seat - 1, table.Player(seat).GetName());
        const auto line = chatLines.find(id);
        const std::string text = id != 0 && line != chatLines.end() ? line->second : "";
        if (!text.empty())
            kept[id] = text;
        if (chat.lines[index] != text)
            chat.SetLine(seat - 1, text);
    }
    chatLines = std::move(kept);
}

bool CChildView::OnCommand(unsigned id) {
    switch (id) {
    case ID_PLAYERS:
        OnPlayers();
        return true;
    case ID_NEW_PARTY:
        if (IsCommandEnabled(id))
            OnNewParty();
        return true;
    case ID_NEXT_GAME:
        if (IsCommandEnabled(id))
            OnNextGame();
        return true;
    case ID_SETTINGS:
        OnSettings();
        return true;
    case ID_STATISTICS:
        OnStatistics();
        return true;
    case ID_HELP:
        table.HelpApp();
        return true;
    case ID_CONNECT:
        directPlay.DoGame();
        return true;
    default:
        return false;
    }
}

bool CChildView::IsCommandEnabled(unsigned id) const {
    switch (id) {
    case ID_NEW_PARTY:
        return directPlay.role == CDirectPlay::kHost && directPlay.sessionPlayers > 1;
    case ID_NEXT_GAME:
        return nextGameEnabled == 1;
    default:
        return true;
    }
}

void CChildView::OnKeyDown(unsigned virtualKey) {
    switch (virtualKey) {
    case platform::VK_F1:
        table.HelpApp();
        break;
    case platform::VK_F2:
        // F2 starts a party whatever the toolbar offers.
        OnNewParty();
        break;
    case platform::VK_F3:
        OnStatistics();
        break;
    default:
        break;
    }
}

// The menu greys what the toolbar would not offer; its commands go to the view at once.
void CChildView::OnContextMenu(platform::Point screen) {
    const std::vector<platform::MenuItem> items = {
        {ID_NEXT_GAME, "Игра далее", IsCommandEnabled(ID_NEXT_GAME)},
        {ID_NEW_PARTY, "Новая партия", IsCommandEnabled(ID_NEW_PARTY)},
        {0, "", true},
        {ID_PLAYERS, "Игроки", true},
        {ID_SETTINGS, "Настройки", true},
        {ID_STATISTICS, "Статистика", true},
        {ID_HELP, "Справка", true},
    };
    if (const unsigned id = platform::TrackPopupMenu(items, screen, this))
        OnCommand(id);
}

void CChildView::OnNewParty() {
    const auto ask = [this](const char* question) {
        return table.MessageWnd(question, static_cast<int>(CMessageBox::kYesNo));
    };
    if (!IsIdle()) {
        table.MessageWnd(kWaitInitText, static_cast<int>(CMessageBox::kOneButton));
        return;
    }
    if (!partyEnded && ask(kPartyRunsQuestion) == CMessageBox::kSecond)
        return;
    if (table.numberPlayers < directPlay.sessionPlayers) {
        if (table.numberPlayers <= 1 || ask(kNewPlayersQuestion) == CMessageBox::kFirst) {
            initiator = true;
            awaitingPlayers = true;
            sendQueue.QueueMessage(gamemsg::msgReInitPlayers);
        }
        return;
    }
    if (table.numberPlayers > 1) {
        initiator = true;
        sendQueue.QueueMessage(gamemsg::msgNewParty);
    }
}

void CChildView::OnNextGame() {
    SetNextGameEnabled(0);
    if (!IsIdle()) {
        sendQueue.SendStop();
        SetTimer(kNextGameTimer, 0);
        return;
    }
    initiator = true;
    sendQueue.QueueMessage(gamemsg::msgNextGame);
}

void CChildView::OnStatistics() {
    if (IsIdle())
        UpdateStatistics();
    statistics.Show(true);
}

// The names dialog; the others learn the new name from the session.
void CChildView::OnPlayers() {
    const std::string name = table.AskPlayersName();
    WhenTableFree([this, name] {
        table.Player(1).SetName(name);
        directPlay.SetPlayerData(table.Player(1).data);
    });
}

void CChildView::OnSettings() {
    if (!table.sheet)
        return;
    table.sheet->pagePublicSetting.DisabledSetting(directPlay.role == CDirectPlay::kClient);
    table.sheet->pagePublicSetting.SetCheckRadioMoney(table.amountMoney);
    table.sheet->ShowWindow(true);
}
