// SPDX-License-Identifier: GPL-3.0-or-later
#include "Velkor/shell/MainFrame.h"

#include "tarvel/resources/ResourceIds.h"

const CFrameToolBar::Button CMainFrame::kButtons[6] = {
    {CChildView::ID_NEXT_GAME, "Игра далее",
     "\nпродолжение партии до окончания денег у одного из игроков"},
    {CChildView::ID_NEW_PARTY, "Новая партия", "\nсброс всех данных игроков и начало новой партии"},
    {CChildView::ID_PLAYERS, "Игроки", "\nизменение имен и количества игроков"},
    {CChildView::ID_SETTINGS, "Настройки", "\nвид стола и фона окна, общие настройки игры"},
    {CChildView::ID_STATISTICS, "Статистика", "\nстатистические данные результатов игры"},
    {CChildView::ID_HELP, "Справка", ""},
};

namespace {

// The stored placement's defaults: a right and bottom edge of 0 give the smallest window.
constexpr platform::Rect kDefaultPlacement{100, 100, 0, 0};
constexpr int kCellWidth = 85;

} // namespace

CMainFrame::CMainFrame()
    : CViewFrame({CChildView::kTitle, CChildView::kRegistryKey, kDefaultPlacement, kMinClient,
                  kCloseTimer, kMaxCloseTicks, kButtons, kToolbarTexts, kCellWidth, kProgramIcon,
                  kMaxTrack}) {}

platform::Size CMainFrame::MinimumSize() const {
    return {kMinClient.cx, kMinClient.cy + kMenuButtonHeight + toolBar.Height()};
}

// A box a step waits on would keep the hidden program until the forced close: nobody can
// answer it now.
void CMainFrame::BeginClose() {
    view.StopProcesses();
    view.table.CloseMessages();
}

bool CMainFrame::OnCommand(unsigned id) {
    return view.OnCommand(id);
}
