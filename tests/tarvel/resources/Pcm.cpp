// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/tarvel/resources/Pcm.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace {

using Bytes = std::span<const std::uint8_t>;

std::uint32_t Le(Bytes file, std::size_t at, int bytes) {
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        value = value << 8 | file[at + i];
    }
    return value;
}

std::string_view Tag(Bytes file, std::size_t at) {
    return {reinterpret_cast<const char*>(file.data() + at), 4};
}

} // namespace

int Pcm::Peak() const {
    int peak = 0;
    for (int s : samples) {
        peak = std::max(peak, std::abs(s));
    }
    return peak;
}

double Pcm::Rms() const {
    double sum = 0;
    for (double s : samples) {
        sum += s * s;
    }
    return std::sqrt(sum / double(samples.size()));
}

std::optional<Pcm> ReadPcm(std::span<const std::uint8_t> file) {
    if (file.size() < 12 || Tag(file, 0) != "RIFF" || Le(file, 4, 4) != file.size() - 8 ||
        Tag(file, 8) != "WAVE") {
        return {};
    }
    Pcm pcm;
    bool format = false, data = false;
    std::size_t at = 12;
    while (at + 8 <= file.size()) {
        const std::string_view id = Tag(file, at);
        const std::size_t size = Le(file, at + 4, 4);
        at += 8;
        if (size > file.size() - at) {
            return {};
        }
        if (id == "fmt ") {
            if (size < 16) {
                return {};
            }
            pcm.channels = int(Le(file, at + 2, 2));
            pcm.rate = int(Le(file, at + 4, 4));
            pcm.bits = int(Le(file, at + 14, 2));
            const std::uint32_t block = Le(file, at + 12, 2);
            format = Le(file, at, 2) == 1 && pcm.rate > 0 &&
                     block == std::uint32_t(pcm.channels * pcm.bits / 8) &&
                     Le(file, at + 8, 4) == pcm.rate * block;
        } else if (id == "data" && format && pcm.bits == 16 && size % 2 == 0) {
            for (std::size_t i = 0; i < size; i += 2) {
                pcm.samples.push_back(std::int16_t(Le(file, at + i, 2)));
            }
            data = true;
        }
        at += size + size % 2;
    }
    return format && data && at == file.size() ? std::optional(pcm) : std::nullopt;
}
