// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop's shell: documents open in the viewer the user's desktop has for their kind, and
// in a window of the program's own where the desktop has none.
#include "platform/core/Desktop.h"
#include "platform/qt/Display.h"

#include <QCoreApplication>
#include <QMimeDatabase>
#include <QPointer>
#include <QProcess>
#include <QTextBrowser>
#include <QUrl>
#include <filesystem>
#include <functional>
#include <system_error>

namespace platform {
namespace {

constexpr const char* kOwnViewer = "velkor-document-window";

// One window over the owner's, kept for the next document; it goes with the owner.
void ShowInOwnWindow(const QString& path, QWidget* owner) {
    auto* browser = owner ? owner->findChild<QTextBrowser*>(kOwnViewer) : nullptr;
    if (!browser) {
        browser = new QTextBrowser(owner);
        browser->setObjectName(kOwnViewer);
        browser->setWindowFlag(Qt::Window);
        browser->setOpenExternalLinks(true);
        browser->resize(760, 560);
        if (!owner)
            browser->setAttribute(Qt::WA_DeleteOnClose);
    }
    browser->setSource(QUrl::fromLocalFile(path));
    browser->setWindowTitle(browser->documentTitle());
    browser->show();
    browser->raise();
    browser->activateWindow();
}

QWidget* OwnerWidget(const Wnd* owner) {
    const qt::Display* display = qt::Display::Instance();
    QWidget* widget = display && owner ? display->WidgetOf(owner) : nullptr;
    return widget ? widget->window() : nullptr;
}

// Runs `program` with `arguments` and hands done() whether it ended well and what it wrote;
// a program that is not there has not ended well. What it writes goes to us or nowhere, never
// to the terminal the program was started from.
void Run(const QString& program, const QStringList& arguments,
         std::function<void(bool, const QByteArray&)> done) {
    auto* process = new QProcess(QCoreApplication::instance());
    process->setStandardErrorFile(QProcess::nullDevice());
    const auto ended = [process, done](bool well) {
        done(well, well ? process->readAllStandardOutput() : QByteArray());
        process->deleteLater();
    };
    QObject::connect(process, &QProcess::finished, [ended](int code, QProcess::ExitStatus status) {
        ended(status == QProcess::NormalExit && code == 0);
    });
    QObject::connect(process, &QProcess::errorOccurred, [ended](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            ended(false);
    });
    process->start(program, arguments);
}

} // namespace

// The desktop is asked first which viewer it has for the document's kind: xdg-open, where it
// has none, tries every browser it knows of and tells of each one missing before it gives up.
// Only a named viewer is handed the document, and the program's own window shows it when the
// desktop has none or the viewer fails. Each step answers when its program ends, so that the
// user is not kept waiting meanwhile.
bool OpenDocument(const std::string& path, Wnd* owner) {
    const QString file = QString::fromStdString(path);
    const QPointer<QWidget> window = OwnerWidget(owner);
    const auto shown = [file, window](bool well, const QByteArray&) {
        if (!well)
            ShowInOwnWindow(file, window);
    };
    const QString kind = QMimeDatabase().mimeTypeForFile(file).name();
    Run(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), kind},
        [file, shown](bool well, const QByteArray& viewer) {
            if (well && !viewer.trimmed().isEmpty())
                Run(QStringLiteral("xdg-open"), {file}, shown);
            else
                shown(false, {});
        });
    return true;
}

std::string ProgramDirectory() {
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath().toStdString();
    // Before the application exists Qt cannot tell; the kernel can.
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : program.parent_path().string();
}

} // namespace platform
