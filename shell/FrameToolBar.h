// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>
#include <QToolBar>
#include <functional>
#include <map>
#include <span>

class QAction;
class QWidget;

// The frame's toolbar: flat buttons whose pictures are their texts, with tooltips, along the
// top of the frame. A button sends its command to the frame.
class CFrameToolBar {
public:
    // One button of the toolbar, in the order shown.
    struct Button {
        unsigned command;
        const char* text;
        // "\n" and the tooltip: an empty status text; empty for none.
        const char* prompt;
    };

    // A child of frameWidget with the buttons, their pictures the cells of width cellWidth of
    // the strip, in order; false when the toolbar could not be made.
    bool Create(QWidget* frameWidget, std::span<const Button> buttons, unsigned strip,
                int cellWidth, std::function<void(unsigned)> onCommand);
    int Height() const;
    void SetGeometry(int width);
    // What the frame asks before it shows the toolbar: may this command be used now?
    void UpdateCommands(const std::function<bool(unsigned)>& isEnabled);

    QAction* Action(unsigned command) const;
    QToolBar* Widget() const { return toolBar; }

private:
    // The frame's widget owns the toolbar and may delete it first.
    QPointer<QToolBar> toolBar;
    std::map<unsigned, QAction*> actions;
};
