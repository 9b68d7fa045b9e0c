// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop of the model-only build, which runs the game logic under the thread sanitizer
// without a display: bitmaps keep their size, pictures cannot be decoded, texts are measured
// by estimate, nothing sounds and no box is shown (a question is answered "no").
#include "platform/core/Desktop.h"
#include "platform/core/PngSize.h"

namespace platform {

Bitmap DecodeBitmap(std::span<const std::uint8_t> png1x, std::span<const std::uint8_t>,
                    Size expected, bool) {
    const Size size = PngSize(png1x);
    if (expected != Size{} && size != expected)
        return {};
    return {size, nullptr};
}

PictureResult DecodePicture(std::span<const std::uint8_t>, PictureUse) {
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
