// SPDX-License-Identifier: GPL-3.0-or-later
#include "Marlink/shell/Application.h"

#include "Marlink/ui/ConnectDlg.h"
#include "Marlink/ui/qt/ConnectDialogWidget.h"
#include "Marlink/ui/qt/MyEditWidget.h"
#include "platform/core/Desktop.h"
#include "platform/core/Library.h"
#include "shell/Application.h"
#include "tarvel/cards/Pack.h"
#include "tarvel/resources/ResourceIds.h"
#include "tarvel/table/Decoration.h"

namespace marlink {

// Prepares the program before its main window exists: it gives CConnectDlg the runner its DoModal
// calls, turns the chat's input lines on and checks for the card-face library. main calls
// SetUpApplication first and FaceLibraryLoads once the display is built.
void SetUpApplication() {
    shell::SetUpProgram("Marlink", "marlink", kNetProgramIcon);
    CDecoration::helpFileName = "Marlink.html";
    CConnectDlg::SetRunner(RunConnectDialog);
    qt::ShowInputLines();
}

bool FaceLibraryLoads() {
    if (platform::Library(CPack::faceLibraryName).IsLoaded())
        return true;
    platform::MessageBox(nullptr, "Невозможно загрузить библиотеку " + CPack::faceLibraryName + "!",
                         "Marlink", platform::MB_OK | platform::MB_ICONWARNING);
    // main ends with exit code 1 on this result, before a frame is constructed.
    return false;
}

} // namespace marlink
