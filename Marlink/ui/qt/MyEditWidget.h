// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Marlink/ui/MyEdit.h"

#include <QObject>
#include <QPointer>

class QLineEdit;

namespace marlink::qt {

// The chat's input line on the display: a line edit filling the line's window, limited to
// its characters, in its font and colours; what the user types goes to the line.
class MyEditWidget : public QObject, public CMyEdit::Presenter {
public:
    explicit MyEditWidget(CMyEdit& edit);
    ~MyEditWidget() override;

    void Update() override;

protected:
    // The control follows the size of the line's window.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CMyEdit& edit;
    // The window's widget owns the control and may take it first.
    QPointer<QLineEdit> line;
};

// Every input line made from now on gets a line edit on the display.
void ShowInputLines();

} // namespace marlink::qt
