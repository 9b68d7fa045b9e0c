// SPDX-License-Identifier: GPL-3.0-or-later
// Documents handed to the desktop: its viewer takes them, and where it has none (the desktop
// names none, its viewer fails, or xdg-utils are not there at all) the program shows them in a
// window of its own, and the terminal hears nothing of it.
#include "platform/core/Desktop.h"
#include "platform/core/MessageLoop.h"
#include "platform/qt/Display.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <cstdio>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <ostream>
#include <unistd.h>

namespace {

// A viewer of the desktop: what xdg-mime names for the document's kind, and xdg-open's exit
// status with it. The stand-ins on the path write on the terminal as the real ones do, and
// xdg-open leaves a mark that it ran.
struct OpenerCase {
    const char* name;
    const char* viewer; // what xdg-mime names; null: no xdg-utils at all
    int openerStatus;   // of xdg-open
    bool openerRuns;    // whether the document is handed to xdg-open
    bool ownWindow;
};

void PrintTo(const OpenerCase& c, std::ostream* os) {
    *os << c.name;
}

// What this process writes on its terminal (standard output and error) while it lives,
// the children's included, kept in a file.
class TerminalCapture {
public:
    explicit TerminalCapture(const QString& path) {
        std::fflush(stdout);
        std::fflush(stderr);
        const int file =
            ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        for (int fd : {1, 2}) {
            saved_[fd - 1] = ::dup(fd);
            ::dup2(file, fd);
        }
        ::close(file);
    }
    ~TerminalCapture() {
        std::fflush(stdout);
        std::fflush(stderr);
        for (int fd : {1, 2}) {
            ::dup2(saved_[fd - 1], fd);
            ::close(saved_[fd - 1]);
        }
    }
    TerminalCapture(const TerminalCapture&) = delete;
    TerminalCapture& operator=(const TerminalCapture&) = delete;

private:
    int saved_[2] = {-1, -1};
};

class ShellQtTest : public ::testing::TestWithParam<OpenerCase> {
protected:
    void SetUp() override {
        ASSERT_TRUE(bin.isValid() && documents.isValid());
        savedPath = qgetenv("PATH");
        // The stand-ins alone, and what they run.
        QFile::link("/bin/touch", bin.filePath("touch"));
        qputenv("PATH", QFile::encodeName(bin.path()));
        help = documents.filePath("help.html");
        QFile file(help);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<html><head><title>Справка</title></head>"
                   "<body><p>Правила игры</p></body></html>");
        frame.CreateWnd(nullptr, {0, 0, 300, 200});
        view.CreateWnd(&frame, {0, 0, 300, 200});
    }
    void TearDown() override { qputenv("PATH", savedPath); }

    void PutScript(const char* name, const QByteArray& script) {
        QFile program(bin.filePath(name));
        ASSERT_TRUE(program.open(QIODevice::WriteOnly));
        program.write("#!/bin/sh\n" + script);
        program.close();
        program.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    }
    // xdg-utils as a desktop has them, with xdg-open telling of what it tries, as it does.
    void PutXdgUtils(const OpenerCase& c) {
        PutScript("xdg-mime", QByteArray("echo '") + c.viewer + "'\n");
        PutScript("xdg-open", "touch '" + QFile::encodeName(openerRan) +
                                  "'\necho 'xdg-open: trying www-browser'\n"
                                  "echo 'xdg-open: no method available' >&2\nexit " +
                                  QByteArray::number(c.openerStatus) + "\n");
    }
    // Every process the shell started has ended and what it ended in has been done.
    static bool OpenersGone() {
        return qApp->findChildren<QProcess*>(Qt::FindDirectChildrenOnly).isEmpty();
    }
    QList<QTextBrowser*> OwnWindows() const {
        return display.WidgetOf(&frame)->findChildren<QTextBrowser*>();
    }

    QTemporaryDir bin;
    QTemporaryDir documents;
    QByteArray savedPath;
    QString help;
    QString openerRan = documents.filePath("xdg-open-ran");
    platform::MessageLoop loop;
    platform::qt::Display display{loop};
    platform::Wnd frame;
    platform::Wnd view;
};

TEST_P(ShellQtTest, TheDesktopOrTheProgramShowsTheDocumentAndNothingIsWrittenOnTheTerminal) {
    const OpenerCase c = GetParam();
    if (c.viewer)
        PutXdgUtils(c);
    const QString terminal = documents.filePath("terminal");
    {
        const TerminalCapture capture(terminal);
        // Asked twice, as a user who presses F1 again: one window shows it.
        for (int ask = 0; ask < 2; ++ask) {
            EXPECT_TRUE(platform::OpenDocument(help.toStdString(), &view));
            ASSERT_TRUE(QTest::qWaitFor(OpenersGone, 10000));
        }
    }
    QFile written(terminal);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_FALSE(written.readAll().contains("xdg-open:"));
    EXPECT_EQ(QFile::exists(openerRan), c.openerRuns);

    const QList<QTextBrowser*> windows = OwnWindows();
    if (!c.ownWindow) {
        EXPECT_TRUE(windows.isEmpty()) << "the desktop's viewer took it";
        return;
    }
    ASSERT_EQ(windows.size(), 1);
    QTextBrowser* window = windows.front();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->isWindow());
    EXPECT_EQ(window->windowTitle().toStdString(), "Справка");
    EXPECT_TRUE(window->toPlainText().contains("Правила игры"));
}

INSTANTIATE_TEST_SUITE_P(
    Openers, ShellQtTest,
    ::testing::Values(OpenerCase{"DesktopViewer", "viewer.desktop", 0, true, false},
                      // xdg-open's answer when the viewer it was given cannot show it.
                      OpenerCase{"ViewerFails", "viewer.desktop", 4, true, true},
                      // No viewer for the kind: xdg-open would try every browser it knows.
                      OpenerCase{"NoViewer", "", 3, false, true},
                      OpenerCase{"NoXdgUtils", nullptr, 0, false, true}),
    [](const ::testing::TestParamInfo<OpenerCase>& info) { return info.param.name; });

} // namespace
