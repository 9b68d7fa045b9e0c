// SPDX-License-Identifier: GPL-3.0-or-later
// The main of the tests that need Qt: the offscreen platform, and a runtime and a settings
// folder of their own, so that no test needs a display or touches a user's settings. The
// environment is set before the application exists, since test discovery runs this too.
#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QTemporaryDir runtime; // made with mode 0700
    const QTemporaryDir config;
    if (!runtime.isValid() || !config.isValid()) {
        return 1;
    }
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
