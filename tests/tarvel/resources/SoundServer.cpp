// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/tarvel/resources/SoundServer.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QStandardPaths>

namespace {

constexpr const char* kProgram = "pulseaudio";
// Starting takes a fraction of a second; on a loaded machine it may take many times that.
constexpr int kStartLimitMs = 30000;
constexpr int kStopLimitMs = 10000;

} // namespace

bool SoundServer::Installed() {
    return !QStandardPaths::findExecutable(kProgram).isEmpty();
}

SoundServer::SoundServer(const QString& folder)
    : folder_(folder), previous_(qgetenv("PULSE_SERVER")) {
    const QString run = folder_.filePath("run");
    const QString socket = run + "/native";
    if (!QDir().mkpath(run) || !QDir().mkpath(folder_.filePath("home")) ||
        !QFile::setPermissions(run, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return;
    // Its own home and runtime folder, no session bus to look for (nor one to start), no real
    // time priority to ask for: nothing of the machine's is touched or waited for.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", folder_.filePath("home"));
    environment.insert("XDG_RUNTIME_DIR", run);
    environment.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + folder_.filePath("no-bus"));
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    server_.setProcessEnvironment(environment);
    server_.setProcessChannelMode(QProcess::MergedChannels);
    // The sink before the socket: once the socket is there, so is the output.
    server_.start(kProgram, {"-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
                             "--realtime=no", "--high-priority=no", "--log-target=stderr", "-L",
                             "module-null-sink sink_name=velkor_test", "-L",
                             "module-native-protocol-unix auth-anonymous=1 socket=" + socket});
    const QDeadlineTimer deadline(kStartLimitMs);
    while (!QFile::exists(socket) && !deadline.hasExpired() &&
           server_.state() != QProcess::NotRunning)
        server_.waitForFinished(10);
    ready_ = QFile::exists(socket) && server_.state() == QProcess::Running;
    log_ = server_.readAll();
    qputenv("PULSE_SERVER", QFile::encodeName("unix:" + socket));
    // A client makes itself a key where it finds none: here, not in the user's home.
    qputenv("PULSE_COOKIE", QFile::encodeName(folder_.filePath("cookie")));
}

SoundServer::~SoundServer() {
    if (server_.state() != QProcess::NotRunning) {
        server_.terminate();
        if (!server_.waitForFinished(kStopLimitMs)) {
            server_.kill();
            server_.waitForFinished(kStopLimitMs);
        }
    }
    if (previous_.isNull())
        qunsetenv("PULSE_SERVER");
    else
        qputenv("PULSE_SERVER", previous_);
    qunsetenv("PULSE_COOKIE");
}
