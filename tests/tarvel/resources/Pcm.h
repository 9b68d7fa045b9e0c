// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// A 16-bit PCM WAVE file as the tests read it, checked chunk by chunk.
struct Pcm {
    int channels = 0;
    int rate = 0;
    int bits = 0;
    std::vector<std::int16_t> samples;

    double Milliseconds() const { return 1000.0 * double(samples.size()) / rate; }
    int Peak() const;
    double Rms() const;
};

// Nothing when a size disagrees with the bytes there are, or a field with what the others say.
std::optional<Pcm> ReadPcm(std::span<const std::uint8_t> file);
