// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/artwork/sounds/Wave.h"

#include <algorithm>
#include <cmath>

namespace soundart {

namespace {

constexpr std::uint32_t kHeaderBytes = 44;

void Put(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(std::uint8_t(value >> (8 * i)));
    }
}

void PutTag(std::vector<std::uint8_t>& out, const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(std::uint8_t(tag[i]));
    }
}

} // namespace

// Layout, little-endian: "RIFF", file size - 8, "WAVE"; "fmt ", 16, format 1 (PCM),
// 1 channel, sample rate, bytes per second, block align 2, 16 bits; "data", its size, samples.
std::vector<std::uint8_t> EncodeWave(std::span<const double> samples, int sampleRate) {
    const auto dataBytes = std::uint32_t(samples.size() * 2);
    std::vector<std::uint8_t> out;
    out.reserve(kHeaderBytes + dataBytes);
    PutTag(out, "RIFF");
    Put(out, kHeaderBytes - 8 + dataBytes, 4);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put(out, 16, 4);
    Put(out, 1, 2);
    Put(out, 1, 2);
    Put(out, std::uint32_t(sampleRate), 4);
    Put(out, std::uint32_t(sampleRate) * 2, 4);
    Put(out, 2, 2);
    Put(out, 16, 2);
    PutTag(out, "data");
    Put(out, dataBytes, 4);
    for (double s : samples) {
        const auto value = std::int16_t(std::lround(std::clamp(s, -1.0, 1.0) * 32767));
        Put(out, std::uint16_t(value), 2);
    }
    return out;
}

} // namespace soundart
