// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/PngSize.h"

#include <algorithm>
#include <array>
#include <climits>

namespace platform {
namespace {

using Bytes = std::span<const std::uint8_t>;

constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
// A chunk: its data length, its type, the data, a checksum.
constexpr std::size_t kChunkFrame = 12;
constexpr std::size_t kHeaderData = 13;

std::uint32_t Be32(Bytes b, std::size_t at) {
    return std::uint32_t{b[at]} << 24 | std::uint32_t{b[at + 1]} << 16 |
           std::uint32_t{b[at + 2]} << 8 | b[at + 3];
}

bool IsType(Bytes b, std::size_t chunk, const char (&type)[5]) {
    return std::equal(type, type + 4, b.begin() + static_cast<std::ptrdiff_t>(chunk + 4));
}

// Where the chunks lead: the end of the end chunk, or 0 when a chunk leaves the bytes.
std::size_t EndOfChunks(Bytes b) {
    std::size_t at = kSignature.size();
    while (b.size() - at >= kChunkFrame) {
        const std::size_t length = Be32(b, at);
        if (length > b.size() - at - kChunkFrame)
            return 0;
        const std::size_t next = at + kChunkFrame + length;
        if (IsType(b, at, "IEND"))
            return next;
        at = next;
    }
    return 0;
}

} // namespace

Size PngSize(Bytes png) {
    constexpr std::size_t kHeaderEnd = kSignature.size() + kChunkFrame + kHeaderData;
    if (png.size() < kHeaderEnd || !std::equal(kSignature.begin(), kSignature.end(), png.begin()))
        return {};
    const std::size_t first = kSignature.size();
    if (Be32(png, first) != kHeaderData || !IsType(png, first, "IHDR"))
        return {};
    if (EndOfChunks(png) != png.size())
        return {};
    const std::uint32_t width = Be32(png, first + 8);
    const std::uint32_t height = Be32(png, first + 12);
    if (width == 0 || height == 0 || width > INT_MAX || height > INT_MAX)
        return {};
    return {static_cast<int>(width), static_cast<int>(height)};
}

} // namespace platform
