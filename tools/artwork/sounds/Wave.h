// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace soundart {

// A RIFF WAVE file of 16-bit mono PCM; samples outside -1 .. 1 are clamped.
std::vector<std::uint8_t> EncodeWave(std::span<const double> samples, int sampleRate);

} // namespace soundart
