// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tarvel/dialogs/Adjustment.h"
#include "tarvel/dialogs/NameDlg.h"

#include <memory>

// The dialogs on screen. The display layer (tarvel/dialogs/qt) makes them while a Qt
// application runs; the build without a display (tarvel/dialogs/headless) and a program
// without a Qt application have none: the sheet gets no window, and the names dialog is
// answered as a user who closes it with "Cancel".

// The sheet's window, hidden; null without a display.
std::unique_ptr<CAdjustment::Window> CreateSheetWindow(CAdjustment& sheet);
// Runs the names dialog modally; platform::IDOK or platform::IDCANCEL.
int RunNameDialog(CNameDlg& dialog);
