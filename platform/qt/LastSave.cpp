// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/LastSave.h"

#include <QCoreApplication>
#include <QThread>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>

namespace platform::qt {
namespace {

std::atomic<LastSave*> armed{nullptr};
std::atomic<QtMessageHandler> chained{nullptr};

// What the Wayland plug-in says just before it ends the process.
constexpr const char* kConnectionLost[] = {
    "The Wayland connection broke",
    "The Wayland connection experienced a fatal error",
};

// Long enough for a GUI thread that is only busy, short enough for a logout.
constexpr auto kGuiThreadWait = std::chrono::seconds(2);
std::mutex saving;
std::condition_variable savedChanged;
bool saved = false;

bool SaysConnectionLost(QtMsgType type, const QString& message) {
    if (type != QtWarningMsg)
        return false;
    for (const char* lost : kConnectionLost) {
        if (message.startsWith(QLatin1String(lost)))
            return true;
    }
    return false;
}

} // namespace

// The exit handler is registered when the object is made, after what the save uses has been
// set up: handlers and static objects made later are ended first at exit.
LastSave::LastSave(std::function<void()> save) : save_(std::move(save)) {
    static const bool registered = std::atexit(Run) == 0;
    if (registered)
        armed = this;
    {
        const std::lock_guard lock(saving);
        saved = false;
    }
    chained = qInstallMessageHandler(OnMessage);
}

LastSave::~LastSave() {
    armed = nullptr;
    qInstallMessageHandler(chained);
}

void LastSave::Run() {
    if (LastSave* last = armed.exchange(nullptr)) {
        last->save_();
        const std::lock_guard lock(saving);
        saved = true;
        savedChanged.notify_all();
    }
}

// Every message is still printed as before; the one that ends the process saves first.
void LastSave::OnMessage(QtMsgType type, const QMessageLogContext& context,
                         const QString& message) {
    if (const QtMessageHandler previous = chained)
        previous(type, context, message);
    if (SaysConnectionLost(type, message))
        SaveOnGuiThread();
}

// What the save reads belongs to the GUI thread. That thread may meet the same warning in the
// meantime (and save there, once) or be stuck: the wait is bounded either way.
void LastSave::SaveOnGuiThread() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    if (QThread::currentThread() == app->thread()) {
        Run();
        return;
    }
    QMetaObject::invokeMethod(app, &LastSave::Run, Qt::QueuedConnection);
    std::unique_lock lock(saving);
    savedChanged.wait_for(lock, kGuiThreadWait, [] { return saved; });
}

} // namespace platform::qt
