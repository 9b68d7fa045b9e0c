// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDir>
#include <QProcess>
#include <QString>

// A sound server of the test's own with one output that plays into nothing at the pace of a
// sound card: Debian's PulseAudio with a null sink, in `folder` (which it keeps to itself),
// reached by its socket alone. The server starts with the object and ends with it; this
// process's sound clients are pointed at it meanwhile.
class SoundServer {
public:
    explicit SoundServer(const QString& folder);
    ~SoundServer();
    SoundServer(const SoundServer&) = delete;
    SoundServer& operator=(const SoundServer&) = delete;

    // Whether the server program is installed (scripts/deps installs it).
    static bool Installed();
    // Whether the server is up and takes clients; on failure, what it said.
    bool Ready() const { return ready_; }
    QByteArray Log() const { return log_; }

private:
    QDir folder_;
    QProcess server_;
    QByteArray previous_;
    bool ready_ = false;
    QByteArray log_;
};
