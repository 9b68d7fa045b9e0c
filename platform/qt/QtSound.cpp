// Playing WAVE sounds with Qt Multimedia. The caller may be any thread; the play is handed to
// the GUI thread, where each sound id gets one QSoundEffect, made on its first play from the
// bytes written once into a private temporary folder. Without an application or an audio
// output nothing is made and nothing sounds: an effect with no device only warns and then
// reports that it plays for ever.
#include "platform/qt/QtSound.h"

#include "platform/core/Desktop.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QFile>
#include <QMediaDevices>
#include <QPointer>
#include <QSoundEffect>
#include <QTemporaryDir>
#include <QUrl>
#include <map>
#include <memory>

namespace platform {

namespace qt {

namespace {

constexpr qsizetype kRiffHeader = 12;
constexpr qsizetype kChunkHeader = 8;
// Bounds that keep the silence small whatever the header claims.
constexpr quint32 kMaxBlockAlign = 32; // 8 channels of 32 bits
constexpr quint32 kMaxRate = 384000;
constexpr int kMaxSilenceMs = 1000;

quint32 Le(const QByteArray& bytes, qsizetype at, int count) {
    quint32 value = 0;
    for (int i = count - 1; i >= 0; --i) {
        value = value << 8 | quint8(bytes[at + i]);
    }
    return value;
}

void PutLe32(QByteArray& bytes, qsizetype at, quint32 value) {
    for (int i = 0; i < 4; ++i) {
        bytes[at + i] = char(value >> (8 * i));
    }
}

struct Layout {
    quint32 rate = 0;
    quint32 blockAlign = 0;
    quint32 bits = 0;
    qsizetype dataAt = -1; // the data chunk's header
};

// The PCM format and where the data chunk is, when the data chunk is the last of the file.
bool ReadLayout(const QByteArray& wave, Layout& layout) {
    if (wave.size() < kRiffHeader || !wave.startsWith("RIFF") || wave.mid(8, 4) != "WAVE") {
        return false;
    }
    for (qsizetype at = kRiffHeader; wave.size() - at >= kChunkHeader;) {
        const QByteArray id = wave.mid(at, 4);
        const qsizetype size = Le(wave, at + 4, 4);
        if (size > wave.size() - at - kChunkHeader) {
            return false;
        }
        if (id == "fmt " && size >= 16 && Le(wave, at + 8, 2) == 1) {
            layout.rate = Le(wave, at + 12, 4);
            layout.blockAlign = Le(wave, at + 20, 2);
            layout.bits = Le(wave, at + 22, 2);
        } else if (id == "data") {
            layout.dataAt = at;
            return at + kChunkHeader + size == wave.size() && layout.blockAlign > 0 &&
                   layout.blockAlign <= kMaxBlockAlign && size % layout.blockAlign == 0 &&
                   layout.rate > 0 && layout.rate <= kMaxRate;
        }
        at += kChunkHeader + size + size % 2;
    }
    return false;
}

} // namespace

QByteArray WithTrailingSilence(QByteArray wave, int milliseconds) {
    Layout layout;
    if (milliseconds <= 0 || milliseconds > kMaxSilenceMs || !ReadLayout(wave, layout)) {
        return wave;
    }
    const qsizetype silence = qsizetype(layout.rate) * milliseconds / 1000 * layout.blockAlign;
    if (wave.size() + silence - 8 > qsizetype(0xFFFFFFFF)) {
        return wave;
    }
    const qsizetype dataSize = wave.size() - layout.dataAt - kChunkHeader;
    // 8-bit samples are unsigned: their silence is the middle value.
    wave.append(silence, layout.bits == 8 ? char(0x80) : char(0));
    PutLe32(wave, layout.dataAt + 4, quint32(dataSize + silence));
    PutLe32(wave, 4, quint32(wave.size() - 8));
    return wave;
}

} // namespace qt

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
        const QByteArray padded = qt::WithTrailingSilence(wave, qt::kTrailingSilenceMs);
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

void PlayWave(unsigned id, std::span<const std::uint8_t> wave) {
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr || wave.empty()) {
        return;
    }
    // A copy: the caller's bytes need not outlive the call.
    QByteArray bytes(reinterpret_cast<const char*>(wave.data()), qsizetype(wave.size()));
    QMetaObject::invokeMethod(
        application, [id, bytes] { PlayOnGuiThread(id, bytes); }, Qt::QueuedConnection);
}

} // namespace platform
