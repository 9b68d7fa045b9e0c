// SPDX-License-Identifier: GPL-3.0-or-later
#include "Marlink/shell/MainFrame.h"

#include "tarvel/resources/ResourceIds.h"

// Sets up the main window from the view's constants and the button table, and stands between the
// toolbar and the view. Commands reach the view through OnCommand and IsCommandEnabled, which both
// ask commandsEnabled first. Closing begins in BeginClose, which stops animations here or at the
// peers.
const CFrameToolBar::Button CMainFrame::kButtons[7] = {
    {CChildView::ID_NEXT_GAME, "Игра далее",
     "\nпродолжение партии до окончания денег у одного из игроков"},
    {CChildView::ID_NEW_PARTY, "Новая партия", "\nсброс всех данных игроков и начало новой партии"},
    {CChildView::ID_PLAYERS, "Игрок", "\nизменение имени игрока"},
    {CChildView::ID_SETTINGS, "Настройки", "\nвид стола и фона окна, общие настройки игры"},
    {CChildView::ID_CONNECT, "Подключение", "\nподключение к игре или создание игры"},
    {CChildView::ID_STATISTICS, "Статистика", "\nстатистические данные результатов игры"},
    {CChildView::ID_HELP, "Справка", ""},
};

namespace {

constexpr platform::Rect kDefaultPlacement{100, 100, 680, 520};
constexpr int kCellWidth = 87;

} // namespace

CMainFrame::CMainFrame()
    : CViewFrame({CChildView::kTitle,
                  CChildView::kRegistryKey,
                  kDefaultPlacement,
                  kMinClient,
                  kCloseTimer,
                  kMaxCloseTicks,
                  kButtons,
                  kNetToolbarTexts,
                  kCellWidth,
                  kNetProgramIcon,
                  {}}) {}

// The short circuit matters: while commandsEnabled is false the view is not asked at all, and the
// command counts as not handled.
bool CMainFrame::OnCommand(unsigned id) {
    return view.commandsEnabled && view.OnCommand(id);
}

bool CMainFrame::IsCommandEnabled(unsigned id) const {
    return view.commandsEnabled && view.IsCommandEnabled(id);
}

// Every peer cuts its animations short when this one plays; alone it stops its own.
void CMainFrame::BeginClose() {
    if (view.TakesPart())
        view.sendQueue.SendStop();
    // With numberPlayers 0 or 1 the view is stopped directly; with 2 or more this method only
    // sends the stop, and that only if this peer takes part.
    if (view.table.numberPlayers < 2)
        view.StopProcesses();
}
