// SPDX-License-Identifier: GPL-3.0-or-later
// Decoding of the bitmaps the libraries carry and of the picture files the user chooses.
#include "platform/core/Desktop.h"
#include "platform/core/PngSize.h"
#include "platform/qt/QtPicture.h"

#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>
#include <QImageReader>
#include <QScreen>
#include <algorithm>
#include <climits>
#include <mutex>
#include <vector>

namespace platform {
namespace {

using Bytes = std::span<const std::uint8_t>;

constexpr std::int64_t kMaxPixels =
    std::int64_t{qt::QtPicture::kAllocationLimitMB} * 1024 * 1024 / 4;

bool TooLarge(std::int64_t width, std::int64_t height) {
    return width * height > kMaxPixels;
}

// What a user's picture is kept at most when no screen is known: a large screen's size.
constexpr QSize kNoScreen(3840, 2160);

// The size of all screens together in device pixels: no window on them is larger.
QSize DesktopSize() {
    QSize most;
    for (const QScreen* screen : QGuiApplication::screens())
        most = most.expandedTo(screen->virtualSize() * screen->devicePixelRatio());
    return most.isEmpty() ? kNoScreen : most;
}

// A picture larger than can show is decoded to what can: scaled for a stretched picture
// (the JPEG decoder then never holds the whole one), its top-left part for a tiled one.
void FitToUse(QImageReader& reader, QSize size, PictureUse use) {
    const QSize most = use.most == Size{} ? DesktopSize() : QSize(use.most.cx, use.most.cy);
    if (size.width() <= most.width() && size.height() <= most.height())
        return;
    const QSize kept = size.boundedTo(most);
    if (use.tiled)
        reader.setClipRect({QPoint(0, 0), kept});
    else
        reader.setScaledSize(kept);
}

std::uint32_t Le16(Bytes b, std::size_t at) {
    return b[at] | b[at + 1] << 8;
}

std::uint32_t Le32(Bytes b, std::size_t at) {
    return Le16(b, at) | Le16(b, at + 2) << 16;
}

// In a format the painter draws without converting it at every paint (a GIF decodes to
// indexed colours); a user's picture may be large and is drawn on every card.
QImage ForDrawing(QImage image) {
    image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                            : QImage::Format_RGB32);
    return image;
}

// The bytes as a PNG file of that size (any size when none is given), or null; not copied
// when they stay valid for the whole run.
QByteArray PngFile(Bytes png, Size expected, bool lasting) {
    const Size size = PngSize(png);
    if (size == Size{} || (expected != Size{} && size != expected) || png.size() > INT_MAX) {
        return {};
    }
    const auto* data = reinterpret_cast<const char*>(png.data());
    const auto length = static_cast<qsizetype>(png.size());
    return lasting ? QByteArray::fromRawData(data, length) : QByteArray(data, length);
}

// Every bitmap decoded from the same files is one picture (the 36 cards share their back),
// for as long as someone holds it.
std::shared_ptr<const qt::QtPicture> SharedPicture(Size size, QByteArray png1x, QByteArray png2x) {
    static std::mutex mutex;
    static std::vector<std::weak_ptr<const qt::QtPicture>> pictures;
    const std::lock_guard lock(mutex);
    std::erase_if(pictures, [](const auto& p) { return p.expired(); });
    for (const auto& held : pictures) {
        auto picture = held.lock();
        if (picture && picture->HasFiles(png1x, png2x)) {
            return picture;
        }
    }
    auto picture = std::make_shared<const qt::QtPicture>(size, std::move(png1x), std::move(png2x));
    pictures.push_back(picture);
    return picture;
}

// The decoders draw a truncated BMP, JPEG or GIF as a partial picture without an error, so
// completeness is checked on the bytes before decoding; the dimensions that BMP and GIF
// headers claim are checked there too, as the decoder does not report them for huge ones.

// Pixel data must reach the end of the last row (or, run-length encoded, the declared size).
HRESULT CheckBmp(Bytes b) {
    constexpr std::size_t kFileHeader = 14;
    if (b.size() < kFileHeader + 12) {
        return E_FAIL;
    }
    const std::uint64_t offset = Le32(b, 10);
    const std::uint32_t infoSize = Le32(b, 14);
    std::int64_t width = 0, height = 0;
    std::uint32_t bits = 0, compression = 0, imageSize = 0;
    if (infoSize == 12) {
        width = Le16(b, 18);
        height = Le16(b, 20);
        bits = Le16(b, 24);
    } else {
        if (b.size() < kFileHeader + 40) {
            return E_FAIL;
        }
        width = static_cast<std::int32_t>(Le32(b, 18));
        height = static_cast<std::int32_t>(Le32(b, 22));
        bits = Le16(b, 28);
        compression = Le32(b, 30);
        imageSize = Le32(b, 34);
    }
    width = std::abs(width);
    height = std::abs(height); // negative: stored top-down
    if (TooLarge(width, height)) {
        return E_OUTOFMEMORY;
    }
    constexpr std::uint32_t kRle8 = 1, kRle4 = 2;
    const std::uint64_t rowBytes = (static_cast<std::uint64_t>(width) * bits + 31) / 32 * 4;
    const std::uint64_t pixelBytes = (compression == kRle8 || compression == kRle4)
                                         ? imageSize
                                         : rowBytes * static_cast<std::uint64_t>(height);
    return offset + pixelBytes <= b.size() ? S_OK : E_FAIL;
}

// The markers must lead to the end of image (FF D9): segments are skipped by their length,
// coded data up to the next marker. What follows the end (padding, or the data some cameras
// append) does not matter.
HRESULT CheckJpeg(Bytes b) {
    if (b.size() < 2 || b[0] != 0xFF || b[1] != 0xD8) {
        return E_FAIL;
    }
    std::size_t at = 2;
    while (at < b.size()) {
        at = static_cast<std::size_t>(
            std::find(b.begin() + static_cast<std::ptrdiff_t>(at), b.end(), 0xFF) - b.begin());
        if (at + 1 >= b.size()) {
            return E_FAIL;
        }
        const std::uint8_t marker = b[at + 1];
        if (marker == 0xD9) {
            return S_OK;
        }
        // Markers without a length: a stuffed zero or a fill byte in coded data, restarts.
        const bool alone = marker == 0x00 || marker == 0x01 || marker == 0xFF ||
                           (marker >= 0xD0 && marker <= 0xD8);
        if (alone) {
            ++at;
        } else if (at + 4 <= b.size()) {
            at += 2 + (b[at + 2] << 8 | b[at + 3]);
        } else {
            return E_FAIL;
        }
    }
    return E_FAIL;
}

// The blocks must be whole up to the trailer (3B).
HRESULT CheckGif(Bytes b) {
    constexpr std::size_t kScreenEnd = 13;
    if (b.size() < kScreenEnd) {
        return E_FAIL;
    }
    if (TooLarge(Le16(b, 6), Le16(b, 8))) {
        return E_OUTOFMEMORY;
    }
    auto colorTable = [](std::uint8_t flags) {
        return (flags & 0x80) ? std::size_t{3} << ((flags & 7) + 1) : 0;
    };
    std::size_t at = kScreenEnd + colorTable(b[10]);
    // Data sub-blocks: a length byte and that many bytes, until a length of 0.
    auto skipSubBlocks = [&] {
        while (at < b.size() && b[at] != 0) {
            at += 1 + b[at];
        }
        ++at;
        return at <= b.size();
    };
    while (at < b.size()) {
        switch (b[at]) {
        case 0x3B:
            return S_OK;
        case 0x21: // extension: introducer, label, sub-blocks
            at += 2;
            break;
        case 0x2C: // image: descriptor, local colour table, code size, sub-blocks
            if (at + 10 > b.size()) {
                return E_FAIL;
            }
            if (TooLarge(Le16(b, at + 5), Le16(b, at + 7))) {
                return E_OUTOFMEMORY;
            }
            at += 10 + colorTable(b[at + 9]) + 1;
            break;
        default:
            return E_FAIL;
        }
        if (!skipSubBlocks()) {
            return E_FAIL;
        }
    }
    return E_FAIL;
}

// PNG needs no check: its decoder refuses truncated data.
HRESULT CheckWhole(const QByteArray& format, Bytes b) {
    if (format == "bmp") {
        return CheckBmp(b);
    }
    if (format == "jpeg") {
        return CheckJpeg(b);
    }
    if (format == "gif") {
        return CheckGif(b);
    }
    return format == "png" ? S_OK : E_FAIL;
}

} // namespace

Bitmap DecodeBitmap(Bytes png1x, Bytes png2x, Size expected, bool lasting) {
    QByteArray file1x = PngFile(png1x, expected, lasting);
    if (file1x.isNull()) {
        return {};
    }
    const Size size = PngSize(png1x);
    const Size twice = expected == Size{} ? Size{} : Size{expected.cx * 2, expected.cy * 2};
    return {size, SharedPicture(size, std::move(file1x), PngFile(png2x, twice, lasting))};
}

PictureResult DecodePicture(Bytes bytes, PictureUse use) {
    if (bytes.empty() || bytes.size() > INT_MAX) {
        return {E_FAIL, nullptr};
    }
    QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    qt::QtPicture::LimitAllocations();
    QImageReader reader(&buffer);
    if (const HRESULT whole = CheckWhole(reader.format(), bytes); FAILED(whole)) {
        return {whole, nullptr};
    }
    const QSize size = reader.size();
    if (!size.isValid()) {
        return {E_FAIL, nullptr};
    }
    if (TooLarge(size.width(), size.height())) {
        return {E_OUTOFMEMORY, nullptr};
    }
    FitToUse(reader, size, use);
    QImage image;
    if (!reader.read(&image)) {
        return {E_FAIL, nullptr};
    }
    return {S_OK, std::make_shared<qt::QtPicture>(ForDrawing(std::move(image)))};
}

} // namespace platform
