// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/FrameToolBar.h"

#include "shell/ShellArt.h"

#include <QAction>
#include <QToolButton>

namespace {

constexpr int kButtonHeight = 15;

// The tooltip is what follows the line break of the prompt.
QString Tooltip(const char* prompt) {
    // "Starts a new game\nNew" gives "New"; a prompt without a line break gives an empty text, for
    // which QAction shows its own text instead.
    const QString text = QString::fromUtf8(prompt);
    const qsizetype newline = text.indexOf('\n');
    return newline < 0 ? QString() : text.mid(newline + 1);
}

} // namespace

// The parent widget owns the bar, and the bar owns its actions.
bool CFrameToolBar::Create(QWidget* frameWidget, std::span<const Button> buttons, unsigned strip,
                           int cellWidth, std::function<void(unsigned)> onCommand) {
    if (!frameWidget)
        return false;
    toolBar = new QToolBar(frameWidget);
    toolBar->setMovable(false);
    toolBar->setFloatable(false);
    toolBar->setIconSize({cellWidth, kButtonHeight});
    toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    toolBar->setStyleSheet("QToolBar { border-bottom: 1px solid palette(mid); }");
    // Icons and buttons are paired by position, so there must be an icon for every button.
    const std::vector<QIcon> icons =
        shell::ToolbarButtonIcons(strip, cellWidth, static_cast<int>(buttons.size()));
    for (std::size_t index = 0; index < buttons.size(); ++index) {
        const Button& button = buttons[index];
        QAction* action = toolBar->addAction(icons[index], button.text);
        action->setToolTip(Tooltip(button.prompt));
        // The id is copied because the caller's span need not outlive this call.
        QObject::connect(action, &QAction::triggered,
                         [onCommand, id = button.command] { onCommand(id); });
        // The buttons never take the focus from the game.
        if (QWidget* w = toolBar->widgetForAction(action))
            w->setFocusPolicy(Qt::NoFocus);
        // Commands must differ: with a repeated one, only the last button is reached by
        // UpdateCommands and Action.
        actions[button.command] = action;
    }
    toolBar->show();
    return true;
}

int CFrameToolBar::Height() const {
    // The height the bar asks for, not its present one; 0 before Create.
    return toolBar ? toolBar->sizeHint().height() : 0;
}

void CFrameToolBar::SetGeometry(int width) {
    if (toolBar)
        toolBar->setGeometry(0, 0, width, Height());
}

// The predicate must not be empty, since calling an empty std::function throws.
void CFrameToolBar::UpdateCommands(const std::function<bool(unsigned)>& isEnabled) {
    if (!toolBar)
        return;
    for (auto& [command, action] : actions)
        action->setEnabled(isEnabled(command));
}

// Null when no button has this command.
QAction* CFrameToolBar::Action(unsigned command) const {
    auto it = actions.find(command);
    return it == actions.end() ? nullptr : it->second;
}
