// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop's shell: documents open in the viewer the user's desktop has for their kind, and
// in a window of the program's own where the desktop has none.
#include "platform/core/Desktop.h"
#include "platform/qt/Display.h"

#include <QCoreApplication>
#include <QPointer>
#include <QProcess>
#include <QTextBrowser>
#include <QUrl>
#include <filesystem>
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

} // namespace

// xdg-open tells whether the desktop could show the document only by its exit status, and
// that comes when it ends: the program's own window answers then, and the user is not kept
// waiting for it meanwhile.
bool OpenDocument(const std::string& path, Wnd* owner) {
    const QString file = QString::fromStdString(path);
    auto* opener = new QProcess(QCoreApplication::instance());
    opener->setProcessChannelMode(QProcess::ForwardedChannels);
    const QPointer<QWidget> window = OwnerWidget(owner);
    const auto ended = [opener, file, window](bool shown) {
        if (!shown)
            ShowInOwnWindow(file, window);
        opener->deleteLater();
    };
    QObject::connect(opener, &QProcess::finished, [ended](int code, QProcess::ExitStatus status) {
        ended(status == QProcess::NormalExit && code == 0);
    });
    QObject::connect(opener, &QProcess::errorOccurred, [ended](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            ended(false);
    });
    opener->start(QStringLiteral("xdg-open"), {file});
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
