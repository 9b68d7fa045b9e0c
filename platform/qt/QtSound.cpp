// SPDX-License-Identifier: GPL-3.0-or-later
// Playing WAVE sounds through the sound module. The caller may be any thread; the play is
// handed to the GUI thread, which opens the module at the first sound.
#include "platform/qt/QtSound.h"

#include "platform/core/Desktop.h"

#include <QByteArray>
#include <QCoreApplication>
#include <dlfcn.h>

namespace platform {

std::string qt::soundModuleName = VELKOR_SOUND_MODULE;

namespace {

// The module's player, or null where it cannot be loaded; opened again only for another
// name. Never closed: its effects belong to the application until that goes. GUI thread.
qt::SoundPlayer Player() {
    static std::string opened;
    static qt::SoundPlayer player = nullptr;
    if (opened != qt::soundModuleName) {
        opened = qt::soundModuleName;
        void* module = dlopen(opened.c_str(), RTLD_NOW | RTLD_LOCAL);
        player =
            module ? reinterpret_cast<qt::SoundPlayer>(dlsym(module, qt::kSoundPlayer)) : nullptr;
    }
    return player;
}

} // namespace

void PlayWave(unsigned id, std::span<const std::uint8_t> wave) {
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr || wave.empty()) {
        return;
    }
    // A copy: the caller's bytes need not outlive the call.
    QByteArray bytes(reinterpret_cast<const char*>(wave.data()), qsizetype(wave.size()));
    QMetaObject::invokeMethod(
        application,
        [id, bytes] {
            if (const qt::SoundPlayer play = Player()) {
                play(id, bytes.constData(), std::size_t(bytes.size()));
            }
        },
        Qt::QueuedConnection);
}

} // namespace platform
