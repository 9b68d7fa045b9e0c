#include "Velkor/shell/Application.h"

#include "Velkor/shell/ShellArt.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace velkor {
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

void SetUpApplication() {
    SpeakRussian();
    QApplication::setApplicationName("Velkor");
    QApplication::setDesktopFileName("velkor");
    QApplication::setWindowIcon(ProgramIcon());
    // The dialogs are laid out for this face; the desktop's default may be another one.
    QApplication::setFont(QFont("Liberation Sans", 9));
}

} // namespace velkor
