// The desktop of the model-only build, which runs the game logic under the thread sanitizer
// without a display: bitmaps keep their size, pictures cannot be decoded, texts are measured
// by estimate, nothing sounds and no box is shown (a question is answered "no").
#include "platform/core/Desktop.h"

#include <algorithm>

namespace platform {
namespace {

// Width and height from a PNG's header chunk, or 0 x 0.
Size PngSize(std::span<const std::uint8_t> png) {
    static constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (png.size() < 24 || !std::equal(std::begin(kSignature), std::end(kSignature), png.begin()))
        return {};
    auto be32 = [&](std::size_t at) {
        return static_cast<int>(png[at] << 24 | png[at + 1] << 16 | png[at + 2] << 8 | png[at + 3]);
    };
    return {be32(16), be32(20)};
}

} // namespace

Bitmap DecodeBitmap(std::span<const std::uint8_t> png1x, std::span<const std::uint8_t>) {
    return {PngSize(png1x), nullptr};
}

PictureResult DecodePicture(std::span<const std::uint8_t>) {
    return {E_NOTIMPL, nullptr};
}

void PlayWave(unsigned, std::span<const std::uint8_t>) {}

Size MeasureText(const Font& font, std::string_view text) {
    return EstimateTextExtent(font, text);
}

int MessageBox(Wnd*, const std::string&, const std::string&, unsigned type) {
    return (type & MB_YESNO) ? IDNO : IDOK;
}

} // namespace platform
