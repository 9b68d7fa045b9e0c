// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/Application.h"

#include "platform/qt/LastSave.h"
#include "platform/qt/QuitSignals.h"
#include "shell/ShellArt.h"
#include "shell/ShellFrame.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace shell {
namespace {

// Qt's own dialogs and buttons speak the program's language, whatever the desktop's is.
void SpeakRussian() {
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    QLocale::setDefault(russian);
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(russian, "qt", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

} // namespace

void SetUpProgram(const char* name, const char* desktopName, unsigned icon) {
    SpeakRussian();
    QApplication::setApplicationName(name);
    QApplication::setDesktopFileName(desktopName);
    QApplication::setWindowIcon(ProgramIcon(icon));
    // The dialogs are laid out for this face; the desktop's default may be another one.
    QApplication::setFont(QFont("Liberation Sans", 9));
}

int RunFrame(CShellFrame& frame) {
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

} // namespace shell
