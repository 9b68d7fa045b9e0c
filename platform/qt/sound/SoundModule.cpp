// SPDX-License-Identifier: GPL-3.0-or-later
// The sound module: WAVE sounds played with Qt Multimedia. The display layer opens it at the
// first sound and calls it on the GUI thread, where each sound id gets one QSoundEffect, made on
// its first play from the bytes written once into a private temporary folder. Without an audio
// output nothing is made and nothing sounds: an effect with no device only warns and then
// reports that it plays for ever.
#include "platform/qt/QtSound.h"
#include "platform/qt/sound/TrailingSilence.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QFile>
#include <QMediaDevices>
#include <QPointer>
#include <QSoundEffect>
#include <QTemporaryDir>
#include <QUrl>
#include <climits>
#include <cstddef>
#include <map>
#include <memory>
#include <type_traits>

namespace {

// A child of the application, so that its effects and files go before the application does.
// Used on the GUI thread only.
class SoundBank : public QObject {
public:
    explicit SoundBank(QCoreApplication* application) : QObject(application) {
        // Qt hands an effect's audio stream to deleteLater: gone while the application still
        // deletes, the streams are closed before Qt's audio engine is torn down at exit.
        connect(application, &QCoreApplication::aboutToQuit, this, [this] { effects_.clear(); });
    }

    void Play(unsigned id, const QByteArray& wave) {
        if (QSoundEffect* effect = Effect(id, wave)) {
            effect->stop(); // a sound asked for again while it sounds starts over
            effect->play();
        }
    }

private:
    // The effect of `id`; the bytes are used for its first play only.
    QSoundEffect* Effect(unsigned id, const QByteArray& wave) {
        if (const auto found = effects_.find(id); found != effects_.end()) {
            return found->second.get();
        }
        const QString path = folder_.filePath(QString("wave%1.wav").arg(id));
        QFile file(path);
        const QByteArray padded =
            platform::qt::WithTrailingSilence(wave, platform::qt::kTrailingSilenceMs);
        if (!folder_.isValid() || !file.open(QIODevice::WriteOnly) ||
            file.write(padded) != padded.size() || !file.flush()) {
            return nullptr;
        }
        auto effect = std::make_unique<QSoundEffect>(this);
        effect->setSource(QUrl::fromLocalFile(path));
        return effects_.emplace(id, std::move(effect)).first->second.get();
    }

    QTemporaryDir folder_;
    // Declared after the folder, so the effects are gone before their files are.
    std::map<unsigned, std::unique_ptr<QSoundEffect>> effects_;
};

void PlayOnGuiThread(unsigned id, const QByteArray& wave) {
    if (QMediaDevices::audioOutputs().isEmpty()) {
        return;
    }
    static QPointer<SoundBank> bank; // null again once its application has gone
    if (bank.isNull()) {
        bank = new SoundBank(QCoreApplication::instance());
    }
    bank->Play(id, wave);
}

} // namespace

extern "C" __attribute__((visibility("default"))) void
VelkorSoundPlay(unsigned id, const char* wave, std::size_t size) {
    static_assert(std::is_same_v<decltype(&VelkorSoundPlay), platform::qt::SoundPlayer>);
    if (QCoreApplication::instance() != nullptr && size <= std::size_t(INT_MAX))
        PlayOnGuiThread(id, QByteArray(wave, qsizetype(size)));
}
