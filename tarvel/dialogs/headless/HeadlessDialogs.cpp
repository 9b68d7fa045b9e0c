// SPDX-License-Identifier: GPL-3.0-or-later
// The dialogs of the build without a display: the sheet has no window (it keeps its state
// and its setters work), and the names dialog is answered as a user who closes it with
// "Cancel", which leaves it as it was.
#include "platform/core/Desktop.h"
#include "tarvel/dialogs/DialogDisplay.h"

std::unique_ptr<CAdjustment::Window> CreateSheetWindow(CAdjustment&) {
    return nullptr;
}

int RunNameDialog(CNameDlg&) {
    return platform::IDCANCEL;
}
