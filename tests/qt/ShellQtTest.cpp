// SPDX-License-Identifier: GPL-3.0-or-later
// Documents handed to the desktop: its viewer takes them, and where it has none (xdg-open
// fails, or is not there at all) the program shows them in a window of its own.
#include "platform/core/Desktop.h"
#include "platform/core/MessageLoop.h"
#include "platform/qt/Display.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <gtest/gtest.h>
#include <ostream>

namespace {

struct OpenerCase {
    const char* name;
    // The stand-in for xdg-open on the path: its exit status, or none at all.
    const char* script;
    bool ownWindow;
};

void PrintTo(const OpenerCase& c, std::ostream* os) {
    *os << c.name;
}

class ShellQtTest : public ::testing::TestWithParam<OpenerCase> {
protected:
    void SetUp() override {
        ASSERT_TRUE(bin.isValid() && documents.isValid());
        savedPath = qgetenv("PATH");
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

    void PutOpener(const char* script) {
        QFile opener(bin.filePath("xdg-open"));
        ASSERT_TRUE(opener.open(QIODevice::WriteOnly));
        opener.write(script);
        opener.close();
        opener.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    }
    // The opener has ended and what it ended in has been done.
    static bool OpenerGone() {
        return qApp->findChildren<QProcess*>(Qt::FindDirectChildrenOnly).isEmpty();
    }
    QList<QTextBrowser*> OwnWindows() const {
        return display.WidgetOf(&frame)->findChildren<QTextBrowser*>();
    }

    QTemporaryDir bin;
    QTemporaryDir documents;
    QByteArray savedPath;
    QString help;
    platform::MessageLoop loop;
    platform::qt::Display display{loop};
    platform::Wnd frame;
    platform::Wnd view;
};

TEST_P(ShellQtTest, TheDesktopOrTheProgramShowsTheDocument) {
    const OpenerCase c = GetParam();
    if (c.script)
        PutOpener(c.script);
    // Asked twice, as a user who presses F1 again: one window shows it.
    for (int ask = 0; ask < 2; ++ask) {
        EXPECT_TRUE(platform::OpenDocument(help.toStdString(), &view));
        ASSERT_TRUE(QTest::qWaitFor(OpenerGone, 10000));
    }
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
    ::testing::Values(OpenerCase{"DesktopViewer", "#!/bin/sh\nexit 0\n", false},
                      // xdg-open's answer when the desktop has no viewer for the kind.
                      OpenerCase{"NoViewer", "#!/bin/sh\nexit 3\n", true},
                      OpenerCase{"NoOpener", nullptr, true}),
    [](const ::testing::TestParamInfo<OpenerCase>& info) { return info.param.name; });

} // namespace
