// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/core/Picture.h"

#include <QByteArray>
#include <QImage>
#include <atomic>
#include <mutex>

namespace platform::qt {

// A picture, decoded already or kept as PNG files and decoded when it is first drawn, each
// scale on its own: a bitmap drawn at 2x for dense screens carries that picture too, and a
// screen that is not dense never has it decoded. Any thread.
class QtPicture : public Picture {
public:
    // A picture may take up to this much as 32-bit pixels: a photograph of 24 million pixels
    // fits, a header that claims 60000 x 60000 does not.
    static constexpr int kAllocationLimitMB = 128;
    // Sets the decoders' process-wide limit; before anything is decoded.
    static void LimitAllocations();
    // How many PNG files the pictures of this process have decoded so far, each scale of a
    // picture counting once: a picture decoded again where it could be shared shows here.
    static unsigned DecodeCount() { return decodes.load(); }

    explicit QtPicture(QImage image, QImage image2x = {});
    // Of that size at scale 1; a null png2x gives none at scale 2.
    QtPicture(Size size, QByteArray png1x, QByteArray png2x);
    QtPicture(const QtPicture&) = delete;
    QtPicture& operator=(const QtPicture&) = delete;

    Size GetSize() const override { return size_; }
    // Null when it cannot be decoded.
    const QImage& Image() const { return scale1_.Get(1); }
    // Null when the picture has none at scale 2.
    const QImage& Image2x() const { return scale2_.Get(2); }
    // What a surface of that density shows: the 2x picture where it is dense and there is one.
    const QImage& ImageFor(bool dense) const;
    // Whether the picture of that scale (1 or 2) has been decoded, or was given decoded.
    bool IsDecoded(int scale) const { return (scale == 2 ? scale2_ : scale1_).IsDecoded(); }
    // The same PNG files at both scales.
    bool HasFiles(const QByteArray& png1x, const QByteArray& png2x) const {
        return scale1_.png == png1x && scale2_.png == png2x;
    }

private:
    struct Scale {
        Scale(QImage decoded, QByteArray file);
        const QImage& Get(int scale) const;
        bool IsDecoded() const { return png.isNull() || decoded.load(); }

        const QByteArray png;
        mutable std::once_flag once;
        mutable std::atomic<bool> decoded{false};
        mutable QImage image;
    };
    static inline std::atomic<unsigned> decodes{0};

    const Size size_;
    const Scale scale1_;
    const Scale scale2_;
};

} // namespace platform::qt
