// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tarvel/dialogs/MessageBox.h"

#include <QDialog>

class QLabel;
class QPushButton;

// The message box on the display: dialog template 9 in the pixels of its font, laid out for
// its request by CMessageBox::InitMessageBox. It ends with 1 for the first button, 2 for the
// second one, the close box or Escape, and with whatever it is ended with from outside.
class MessageBoxDialog : public QDialog {
public:
    MessageBoxDialog(const CMessageBox::Request& request, QWidget* parent);

    void reject() override;

private:
    void Apply(const CMessageBox::Layout& layout);

    QPushButton* ok_;
    QPushButton* cancel_;
    QLabel* icon_;
    QLabel* text_;
};
