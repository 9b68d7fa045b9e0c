// SPDX-License-Identifier: GPL-3.0-or-later
// Velkor: the user against three computer players.
#include "Velkor/shell/Application.h"
#include "Velkor/shell/MainFrame.h"
#include "platform/core/MessageLoop.h"
#include "platform/qt/Display.h"
#include "shell/Application.h"

#include <QApplication>

// Starts the program and hands its frame to the shared runner; locals die in reverse order, so the
// frame goes before display, loop and QApplication.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    velkor::SetUpApplication();
    platform::MessageLoop loop;
    platform::qt::Display display(loop);
    CMainFrame frame;
    return shell::RunFrame(frame);
}
