// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvel/dialogs/qt/SheetWindow.h"

#include "platform/qt/Display.h"
#include "tarvel/dialogs/DialogDisplay.h"
#include "tarvel/dialogs/qt/SheetWidget.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>

namespace tarvel::qt {

SheetWindow::SheetWindow(CAdjustment& sheet, QWidget* owner)
    : sheet(sheet), owned(owner != nullptr), owner(owner) {}

SheetWindow::~SheetWindow() {
    delete widget.data();
}

SheetWidget* SheetWindow::Widget() {
    if (!made && (owner || !owned))
        widget = new SheetWidget(sheet, owner);
    made = true;
    return widget;
}

// Its widgets cost a good part of the program's start, and many users never open it.
void SheetWindow::Show(bool show) {
    SheetWidget* shown = show ? Widget() : widget.data();
    if (!shown)
        return;
    shown->setVisible(show);
    if (show) {
        shown->raise();
        shown->activateWindow();
    }
}

void SheetWindow::ShowPage(int index) {
    if (widget)
        widget->ShowPage(index);
}

void SheetWindow::Update() {
    if (widget)
        widget->Update();
}

namespace {

// Where the user keeps his pictures; his home folder when the desktop made him none.
QString PicturesFolder() {
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return QDir(pictures).exists() ? pictures : QDir::homePath();
}

} // namespace

// Over the sheet, which is what the user looks at when he asks for it; nothing once the
// sheet is gone from the screen.
std::optional<std::string> SheetWindow::ChooseFile(const std::string& title,
                                                   const std::string& filter) {
    SheetWidget* over = Widget();
    if (!over)
        return std::nullopt;
    QFileDialog dialog(over, QString::fromStdString(title), PicturesFolder(),
                       QString::fromStdString(filter));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().front().toStdString();
}

} // namespace tarvel::qt

std::unique_ptr<CAdjustment::Window> CreateSheetWindow(CAdjustment& sheet) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return nullptr;
    const platform::qt::Display* display = platform::qt::Display::Instance();
    QWidget* owner = display ? display->WidgetOf(sheet.GetMainWnd()) : nullptr;
    return std::make_unique<tarvel::qt::SheetWindow>(sheet, owner);
}
