#include "Velkor/shell/Application.h"

#include "Velkor/shell/ShellArt.h"

#include <QApplication>
#include <QFont>

namespace velkor {

void SetUpApplication() {
    QApplication::setApplicationName("Velkor");
    QApplication::setDesktopFileName("velkor");
    QApplication::setWindowIcon(ProgramIcon());
    // The dialogs are laid out for this face; the desktop's default may be another one.
    QApplication::setFont(QFont("Liberation Sans", 9));
}

} // namespace velkor
