// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Marlink/ui/ConnectDlg.h"

#include <QDialog>

class QAbstractButton;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace marlink::qt {

// The connection dialog on the display, laid out from its dialog units. Its controls carry
// their ids as object names. The enabling follows the choices: the manual parameters only in
// manual mode, and nothing but the disconnect button while in a session.
class ConnectDialogWidget : public QDialog {
public:
    // Control ids of the dialog.
    enum : int {
        IDC_EDIT_PORT = 1005,
        IDC_RADIO_CREATE = 1006,
        IDC_RADIO_JOIN = 1007,
        IDC_RADIO_AUTOMATIC = 1008,
        IDC_RADIO_MANUAL = 1009,
        IDC_GROUP_MANUAL = 1010,
        IDC_STATIC_ADDRESS = 1011,
        IDC_STATIC_PORT = 1012,
        IDC_COMBO_ADDRESS = 1014,
        IDC_GROUP_MODE = 1015,
    };
    static constexpr int kFirstPort = 1024;
    static constexpr int kLastPort = 49151;
    static constexpr const char* kPortRangeText =
        "Номер порта должен находится в диапазоне 1024 - 49151";

    ConnectDialogWidget(CConnectDlg& dialog, QWidget* parent);

    void SetMode(bool automatic);
    void SetAction(bool create);
    void SetConnected(bool connected);

private:
    QWidget* Control(int id) const;
    void Enable(std::initializer_list<int> ids, bool enabled);
    void OnOK();

    CConnectDlg& dialog;
    QComboBox* address = nullptr;
    QLineEdit* port = nullptr;
    QPushButton* ok = nullptr;
};

} // namespace marlink::qt

// Runs the dialog modally over the active window; platform::IDOK or platform::IDCANCEL.
int RunConnectDialog(CConnectDlg& dialog);
