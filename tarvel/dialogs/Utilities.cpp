// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvel/dialogs/Utilities.h"

#include "platform/core/Desktop.h"
#include "platform/core/MessageLoop.h"

#include <cstdint>
#include <span>
#include <vector>

namespace {

constexpr std::size_t kRegionHeader = 32;
constexpr std::size_t kRegionRect = 16;
constexpr std::uint32_t kRegionRects = 1;

std::uint32_t Le32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 |
           static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

int Le32Signed(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<int>(static_cast<std::int32_t>(Le32(bytes, at)));
}

// The shape in region data, or none when the header or the length does not hold.
std::optional<platform::Region> ParseRegion(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < kRegionHeader)
        return std::nullopt;
    const std::uint64_t count = Le32(bytes, 8);
    if (Le32(bytes, 0) != kRegionHeader || Le32(bytes, 4) != kRegionRects ||
        Le32(bytes, 12) != count * kRegionRect ||
        count > (bytes.size() - kRegionHeader) / kRegionRect)
        return std::nullopt;
    std::vector<platform::Rect> rects;
    rects.reserve(count);
    for (std::size_t at = kRegionHeader; rects.size() < count; at += kRegionRect)
        rects.push_back({Le32Signed(bytes, at), Le32Signed(bytes, at + 4),
                         Le32Signed(bytes, at + 8), Le32Signed(bytes, at + 12)});
    return platform::Region(std::move(rects));
}

} // namespace

int boolToBOOL(const bool& b) {
    return b ? 1 : 0;
}

bool BOOLTobool(const int& v) {
    return v == 1;
}

std::string IntToStr(const int& n) {
    return std::to_string(n);
}

void CreateCustomRgn(std::optional<platform::Region>& region, unsigned id,
                     const platform::ResourceModule& module) {
    region = ParseRegion(module.Find(platform::ResourceType::Region, id));
}

void DrawTransparentBitmap(platform::DC& dc, const platform::Bitmap& bitmap, int x, int y,
                           const platform::Color& transparent) {
    dc.DrawTransparentBitmap(bitmap, {x, y}, transparent);
}

void Util_DeleteGdiObject(platform::Bitmap& bitmap) {
    bitmap.Reset();
}

void Util_DeleteGdiObject(platform::Brush& brush) {
    brush = platform::Brush{};
}

void Util_DeleteGdiObject(std::optional<platform::Region>& region) {
    region.reset();
}

void AfxMessageBox(const int& n) {
    platform::MessageBox(nullptr, IntToStr(n), "", platform::MB_OK);
}

void AppProcessMessage() {
    if (platform::MessageLoop* loop = platform::MessageLoop::ForThisThread())
        loop->ProcessOne();
}
