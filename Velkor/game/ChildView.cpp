// SPDX-License-Identifier: GPL-3.0-or-later
// The view's window side: creation, messages, timers, commands, keys, the context menu and
// the settings. Everything here runs on the view's thread.
#include "Velkor/game/ChildView.h"

#include "platform/core/Desktop.h"
#include "platform/core/MessageLoop.h"
#include "tarvel/dialogs/Registry.h"
#include "tarvel/dialogs/Utilities.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>
#include <utility>
#include <vector>

using platform::LPARAM;
using platform::LRESULT;
using platform::UINT;
using platform::WPARAM;

namespace {

constexpr const char* kNewPartyQuestion = "Начать новую партию?\nДанная партия будет прервана!";
constexpr const char* kYourTurn = "Ваш ход!";
constexpr const char* kPlaceYourBets = "Господа ставки!";
constexpr const char* kComputerNames[] = {"Евлампий", "Кирилл", "Кузьма"};
constexpr const char* kComputerNameValues[] = {"NameComp1", "NameComp2", "NameComp3"};
// The pack waits above the table, out of sight.
constexpr int kPackX = 5;
constexpr int kPackY = -100;

std::unique_ptr<platform::RegistryKey> OpenKey() {
    return platform::RegistryKey::Open(CChildView::kRegistryKey);
}

} // namespace

// The window's timers go with it.
CChildView::~CChildView() {
    Shutdown();
}

bool CChildView::Create(platform::Wnd* frame, const platform::Rect& rect) {
    if (!CreateWnd(frame, rect))
        return false;
    table.numberPlayers = CDecoration::kMaxPlayers;
    table.InitDecoration(this, false);
    table.pack.CardsToPack();
    table.pack.SetPackPos(kPackX, kPackY);
    table.pack.ShufflePack();
    table.messageLine.SetText(kPlaceYourBets);
    statistics.InitWnd(this);
    LoadSettings();
    if (table.requestName)
        OnPlayers();
    for (CPlayer& player : table.players)
        player.SetMoney(table.amountMoney);
    // The display may have sized the window before the table knew its players.
    const platform::Size size = GetSize();
    OnSize(size.cx, size.cy);
    return true;
}

void CChildView::OnDestroy() {
    if (destroyed)
        return;
    destroyed = true;
    SaveSettings();
    rules.playableCards.clear();
}

// Without a key every value reads as its default, as on a first start.
void CChildView::LoadSettings() {
    const auto key = OpenKey();
    table.ReadSettingFromReg(key.get());
    int difficult = 0;
    Util_ReadBoolRegKey(key.get(), "DifficultGame", &difficult, 0);
    table.difficultGame = BOOLTobool(difficult);
    if (difficult == 1 && table.sheet)
        table.sheet->pagePublicSetting.SetCheckButtons(CPagePublicSetting::CheckDifficultgame);
    std::uint32_t rate = kDefaultRate;
    Util_ReadIntRegKey(key.get(), "RateGame", &rate, kDefaultRate);
    // A tempo the sheet cannot show is not the program's: it is taken to the nearest one.
    table.rateGame = static_cast<int>(std::min<std::uint32_t>(rate, kMaxRate));
    if (table.sheet)
        table.sheet->pagePublicSetting.SetSliderRate(kMaxRate - table.rateGame);
    for (int k = 0; k < 3; ++k)
        table.Player(k + 2).SetName(
            Util_ReadTextRegKey(key.get(), kComputerNameValues[k], CPlayer::kMaxNameChars)
                .value_or(kComputerNames[k]));
}

void CChildView::SaveSettings() {
    const auto key = OpenKey();
    if (!key)
        return;
    table.WriteSettingToReg(key.get());
    Util_WriteBoolRegKey(key.get(), "DifficultGame", boolToBOOL(table.difficultGame));
    Util_WriteIntRegKey(key.get(), "RateGame", static_cast<std::uint32_t>(table.rateGame));
    for (int k = 0; k < 3; ++k)
        Util_WriteStringRegKey(key.get(), kComputerNameValues[k],
                               table.Player(k + 2).GetName().c_str());
}

void CChildView::StopProcesses() {
    awaitingUser = false;
    CTableView::StopProcesses();
}

LRESULT CChildView::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case platform::WM_CARD_CLICKED:
        clickedCard = reinterpret_cast<CCard*>(wParam);
        OnCardClicked(clickedCard);
        return 0;
    case platform::WM_PUBLIC_SETTING:
        OnPublicSetting(static_cast<unsigned>(wParam), static_cast<std::int32_t>(lParam));
        return 0;
    case platform::WM_TIMER:
        if (!OnTimerMessage(static_cast<std::uintptr_t>(wParam)))
            return 0;
        table.messageLine.OnTimer(static_cast<std::uintptr_t>(wParam));
        return CTableView::WindowProc(msg, wParam, lParam);
    default:
        return CTableView::WindowProc(msg, wParam, lParam);
    }
}

void CChildView::OnPublicSetting(unsigned id, std::int32_t value) {
    switch (id) {
    case CPageView::IDC_LIST_SHIRTS:
    case CPagePublicSetting::IDC_CHECK_ANIM:
    case CPagePublicSetting::IDC_CHECK_OPENCARDS:
        // These go through every card of the pack, whose order a step may be shuffling.
        WhenTableFree([this, id, value] { table.OnPublicSetting(id, value); });
        return;
    default:
        table.OnPublicSetting(id, value);
    }
}

void CChildView::OnCardClicked(CCard* card) {
    // Only while the user is to move: a step started at any other time would read the game
    // while another step changes it.
    if (card && awaitingUser)
        RunStep(UserMove(card));
}

bool CChildView::OnTimerMessage(std::uintptr_t id) {
    switch (id) {
    case kTurnTimer:
        KillTimer(kTurnTimer);
        if (stopRequested)
            return false;
        OnTurnTimer();
        break;
    case kNextGameTimer:
        if (IsIdle()) {
            KillTimer(kNextGameTimer);
            DropPendingTurn();
            Release();
            StartNextGame();
        }
        break;
    case kNewPartyTimer:
        if (IsIdle()) {
            KillTimer(kNewPartyTimer);
            DropPendingTurn();
            Release();
            ResetParty();
            StartNextGame();
        }
        break;
    default:
        break;
    }
    return true;
}

void CChildView::StartNextGame() {
    // No click may start a move of the game that ends here beside the new one's start.
    awaitingUser = false;
    RunStep(StartGame());
}

void CChildView::DropPendingTurn() {
    // The last step of the game that was stopped may have armed its turn after the stop: that
    // turn belongs to the old game and must not run beside the new one's start.
    KillTimer(kTurnTimer);
}

void CChildView::OnTurnTimer() {
    TurnDecision();
}

void CChildView::ArmTurnTimer() {
    // The tempo is read each time, so that a change takes effect at the next turn.
    SetTimer(kTurnTimer, static_cast<unsigned>(std::max(table.rateGame, 0)));
}

void CChildView::TurnDecision() {
    const bool opening = rules.NextPlayer();
    if (!opening && !rules.BuildPlayableCards(rules.currentPlayer)) {
        RunStep(RollPlayer());
        return;
    }
    if (rules.currentPlayer == 1)
        ShowYourTurn();
    else
        RunStep(ComputerMove());
}

void CChildView::ShowYourTurn() {
    table.messageLine.SetText(kYourTurn);
    table.messageLine.ShowText(true);
    awaitingUser = true;
}

bool CChildView::OnCommand(unsigned id) {
    switch (id) {
    case ID_NEW_PARTY:
        OnNewParty();
        return true;
    case ID_NEXT_GAME:
        if (IsCommandEnabled(id))
            OnNextGame();
        return true;
    case ID_STATISTICS:
        OnStatistics();
        return true;
    case ID_PLAYERS:
        OnPlayers();
        return true;
    case ID_SETTINGS:
        if (table.sheet)
            table.sheet->ShowWindow(true);
        return true;
    case ID_HELP:
    case ID_HELP_FINDER:
        table.HelpApp();
        return true;
    default:
        return false;
    }
}

bool CChildView::IsCommandEnabled(unsigned id) const {
    return id != ID_NEXT_GAME || nextGameEnabled == 1;
}

void CChildView::OnNewParty() {
    if (partyEnded == 1) {
        partyEnded = 0;
        ResetParty();
        StartNextGame();
        return;
    }
    if (table.MessageWnd(kNewPartyQuestion, static_cast<int>(CMessageBox::kYesNo)) !=
        CMessageBox::kFirst)
        return;
    // The game that ended belongs to the party that is given up: it has no next game.
    DisableNextGame();
    StopProcesses();
    SetTimer(kNewPartyTimer, 0);
}

void CChildView::OnNextGame() {
    DisableNextGame();
    if (!IsIdle()) {
        StopProcesses();
        SetTimer(kNextGameTimer, 0);
        return;
    }
    StartNextGame();
}

void CChildView::OnStatistics() {
    // While a step runs the players' records are its own; the window shows what the last step
    // wrote into it.
    if (IsIdle())
        statistics.SetStatistics(table.players.data(), table.numberPlayers, rules.gameNumber);
    statistics.Show(true);
}

void CChildView::OnPlayers() {
    // Whatever way the dialog was closed, the seats take its names; a step may be reading them.
    const std::array<std::string, 4> names = {table.AskPlayersName(), table.nameDlg.leftName,
                                              table.nameDlg.topName, table.nameDlg.rightName};
    WhenTableFree([this, names] {
        for (int seat = 1; seat <= 4; ++seat)
            table.Player(seat).SetName(names[static_cast<std::size_t>(seat - 1)]);
    });
}

void CChildView::DisableNextGame() {
    nextGameEnabled = 0;
    CommandsChanged();
}

void CChildView::OnKeyDown(unsigned virtualKey) {
    switch (virtualKey) {
    case platform::VK_F1:
        table.HelpApp();
        break;
    case platform::VK_F2:
        OnNewParty();
        break;
    case platform::VK_F3:
        OnStatistics();
        break;
    default:
        break;
    }
}

void CChildView::OnContextMenu(platform::Point screen) {
    const std::vector<platform::MenuItem> items = {
        {ID_NEXT_GAME, "Игра далее", IsCommandEnabled(ID_NEXT_GAME)},
        {ID_NEW_PARTY, "Новая партия", true},
        {0, "", true},
        {ID_PLAYERS, "Игроки", true},
        {ID_SETTINGS, "Настройки", true},
        {ID_STATISTICS, "Статистика", true},
        {ID_HELP_FINDER, "Справка", true},
    };
    if (const unsigned id = platform::TrackPopupMenu(items, screen, this))
        OnCommand(id);
}
