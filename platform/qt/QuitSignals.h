// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <functional>

class QSocketNotifier;

namespace platform::qt {

// SIGTERM and SIGHUP (a logout, the end of a session) become a request to quit, handed to
// the GUI thread's event loop, so that the program closes as when its window is closed
// instead of ending where it stands. The first signal calls onQuit; those that follow are
// absorbed, as the close it started is bounded. One object per process, on the GUI thread.
class QuitSignals : public QObject {
public:
    explicit QuitSignals(std::function<void()> onQuit);
    ~QuitSignals() override;
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

private:
    static void Handler(int signal);

    std::function<void()> onQuit_;
    QSocketNotifier* notifier_ = nullptr;
    bool asked_ = false;
};

} // namespace platform::qt
