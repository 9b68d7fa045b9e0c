// Velkor: the user against three computer players.
#include "Velkor/shell/Application.h"
#include "Velkor/shell/MainFrame.h"
#include "platform/core/MessageLoop.h"
#include "platform/qt/Display.h"
#include "platform/qt/LastSave.h"
#include "platform/qt/QuitSignals.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    velkor::SetUpApplication();
    platform::MessageLoop loop;
    platform::qt::Display display(loop);
    CMainFrame frame;
    if (!frame.Create())
        return 1;
    frame.onDestroyed = [] { QCoreApplication::quit(); };
    // A lost display ends the process where it stands: what the close saves is saved then.
    const platform::qt::LastSave lastSave([&frame] { frame.OnDisplayLost(); });
    // A logout or a kill asks for the close the window's own button asks for, which saves
    // the settings and the placement.
    const platform::qt::QuitSignals quitSignals([&frame] { frame.OnClose(); });
    frame.ShowWindow(true);
    return QApplication::exec();
}
