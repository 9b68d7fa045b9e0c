#pragma once

#include "platform/core/Picture.h"

#include <QImage>

namespace platform::qt {

// A decoded picture. Bitmaps drawn at 2x for dense screens carry that picture too.
class QtPicture : public Picture {
public:
    explicit QtPicture(QImage image, QImage image2x = {})
        : image(std::move(image)), image2x(std::move(image2x)) {}
    Size GetSize() const override { return {image.width(), image.height()}; }

    const QImage image;
    const QImage image2x;
};

} // namespace platform::qt
