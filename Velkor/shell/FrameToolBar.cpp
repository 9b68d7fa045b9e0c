#include "Velkor/shell/FrameToolBar.h"

#include "Velkor/game/ChildView.h"
#include "Velkor/shell/ShellArt.h"

#include <QAction>
#include <QToolButton>

const CFrameToolBar::Button CFrameToolBar::kButtons[6] = {
    {CChildView::ID_NEXT_GAME, "Игра далее",
     "\nпродолжение партии до окончания денег у одного из игроков"},
    {CChildView::ID_NEW_PARTY, "Новая партия", "\nсброс всех данных игроков и начало новой партии"},
    {CChildView::ID_PLAYERS, "Игроки", "\nизменение имен и количества игроков"},
    {CChildView::ID_SETTINGS, "Настройки", "\nвид стола и фона окна, общие настройки игры"},
    {CChildView::ID_STATISTICS, "Статистика", "\nстатистические данные результатов игры"},
    {CChildView::ID_HELP, "Справка", ""},
};

namespace {

constexpr QSize kButtonImage{85, 15};

// The tooltip is what follows the line break of the prompt.
QString Tooltip(const char* prompt) {
    const QString text = QString::fromUtf8(prompt);
    const qsizetype newline = text.indexOf('\n');
    return newline < 0 ? QString() : text.mid(newline + 1);
}

} // namespace

bool CFrameToolBar::Create(QWidget* frameWidget, std::function<void(unsigned)> onCommand) {
    if (!frameWidget)
        return false;
    toolBar = new QToolBar(frameWidget);
    toolBar->setMovable(false);
    toolBar->setFloatable(false);
    toolBar->setIconSize(kButtonImage);
    toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    toolBar->setStyleSheet("QToolBar { border-bottom: 1px solid palette(mid); }");
    for (int index = 0; index < 6; ++index) {
        const Button& button = kButtons[index];
        QAction* action = toolBar->addAction(velkor::ToolbarButtonIcon(index), button.text);
        action->setToolTip(Tooltip(button.prompt));
        QObject::connect(action, &QAction::triggered,
                         [onCommand, id = button.command] { onCommand(id); });
        // The buttons never take the focus from the game.
        if (QWidget* w = toolBar->widgetForAction(action))
            w->setFocusPolicy(Qt::NoFocus);
        actions[button.command] = action;
    }
    toolBar->show();
    return true;
}

int CFrameToolBar::Height() const {
    return toolBar ? toolBar->sizeHint().height() : 0;
}

void CFrameToolBar::SetGeometry(int width) {
    if (toolBar)
        toolBar->setGeometry(0, 0, width, Height());
}

void CFrameToolBar::UpdateCommands(const std::function<bool(unsigned)>& isEnabled) {
    if (!toolBar)
        return;
    for (auto& [command, action] : actions)
        action->setEnabled(isEnabled(command));
}

QAction* CFrameToolBar::Action(unsigned command) const {
    auto it = actions.find(command);
    return it == actions.end() ? nullptr : it->second;
}
