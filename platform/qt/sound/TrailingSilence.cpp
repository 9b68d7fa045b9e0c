// SPDX-License-Identifier: GPL-3.0-or-later
// Silence after a WAVE sound's samples, so that the sound is heard to its end.
#include "platform/qt/sound/TrailingSilence.h"

namespace platform::qt {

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

} // namespace platform::qt
