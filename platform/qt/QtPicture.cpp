// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/QtPicture.h"

#include <QImageReader>

namespace platform::qt {

void QtPicture::LimitAllocations() {
    // A static local is initialised once even with several threads calling; the comma turns the
    // void call into its value.
    [[maybe_unused]] static const bool limited =
        (QImageReader::setAllocationLimit(kAllocationLimitMB), true);
}

QtPicture::QtPicture(QImage image, QImage image2x)
    : size_{image.width(), image.height()}, scale1_(std::move(image), {}),
      scale2_(std::move(image2x), {}) {}

QtPicture::QtPicture(Size size, QByteArray png1x, QByteArray png2x)
    : size_(size), scale1_({}, std::move(png1x)), scale2_({}, std::move(png2x)) {}

const QImage& QtPicture::ImageFor(bool dense) const {
    // Asking for the 2x picture decodes it, so a screen that is not dense must not get that far;
    // one that fails to decode falls back to 1x.
    if (dense && !Image2x().isNull())
        return Image2x();
    return Image();
}

QtPicture::Scale::Scale(QImage decoded, QByteArray file)
    : png(std::move(file)), image(std::move(decoded)) {}

const QImage& QtPicture::Scale::Get(int scale) const {
    if (png.isNull())
        return image;
    // Concurrent callers wait for the first one's decoding. A failure leaves a null image and is
    // not tried again.
    std::call_once(once, [this, scale] {
        LimitAllocations();
        image = QImage::fromData(png, "PNG");
        // At ratio 2, an image 200 pixels wide is drawn 100 units wide.
        image.setDevicePixelRatio(scale);
        decoded = true;
        ++decodes;
    });
    return image;
}

} // namespace platform::qt
