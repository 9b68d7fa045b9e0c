// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

namespace platform::qt {

// Qt 6.4 closes its PulseAudio stream as soon as it has handed over the last sample, and the
// server drops what it still holds: a sound shorter than the server's buffer (about 150 ms)
// is not heard at all. Silence after the sound keeps the stream open until it has sounded.
constexpr int kTrailingSilenceMs = 300;

// The WAVE file with `milliseconds` (up to 1000) of silence after its samples, when it is PCM
// and its data chunk comes last; anything else comes back as it is.
QByteArray WithTrailingSilence(QByteArray wave, int milliseconds);

} // namespace platform::qt
