// SPDX-License-Identifier: GPL-3.0-or-later
// Marlink: two to four people, each at his own machine of one network.
#include "Marlink/shell/Application.h"
#include "Marlink/shell/MainFrame.h"
#include "platform/core/MessageLoop.h"
#include "platform/qt/Display.h"
#include "shell/Application.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    marlink::SetUpApplication();
    platform::MessageLoop loop;
    platform::qt::Display display(loop);
    if (!marlink::FaceLibraryLoads())
        return 1;
    CMainFrame frame;
    return shell::RunFrame(frame);
}
