// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/qt/TestPictures.h"

#include <QBuffer>
#include <algorithm>
#include <stdexcept>
#include <vector>

namespace testpictures {
namespace {

void PutLe16(QByteArray& b, int at, int v) {
    b[at] = char(v & 0xFF);
    b[at + 1] = char((v >> 8) & 0xFF);
}

void PutLe32(QByteArray& b, int at, int v) {
    PutLe16(b, at, v & 0xFFFF);
    PutLe16(b, at + 2, (v >> 16) & 0xFFFF);
}

void PutBe16(QByteArray& b, int at, int v) {
    b[at] = char((v >> 8) & 0xFF);
    b[at + 1] = char(v & 0xFF);
}

constexpr int kGifScreen = 6;
constexpr int kGifPalette = 4;
constexpr int kGifDescriptor = 13 + 3 * kGifPalette;

// LZW with 8-bit codes that never grow: a clear code before the table would need 9 bits.
QByteArray GifData(const std::vector<std::uint8_t>& indices) {
    constexpr int kClear = 128, kEnd = 129, kRun = 100;
    QByteArray codes;
    codes.append(char(kClear));
    for (std::size_t i = 0; i < indices.size(); ++i) {
        if (i > 0 && i % kRun == 0) {
            codes.append(char(kClear));
        }
        codes.append(char(indices[i]));
    }
    codes.append(char(kEnd));
    QByteArray blocks;
    blocks.append(char(7)); // minimum code size: codes are 8 bits wide
    for (int at = 0; at < codes.size(); at += 255) {
        const int n = std::min<int>(255, int(codes.size()) - at);
        blocks.append(char(n));
        blocks.append(codes.mid(at, n));
    }
    blocks.append('\0');
    return blocks;
}

QByteArray EncodeGif(const QImage& image) {
    std::vector<QRgb> palette;
    std::vector<std::uint8_t> indices;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y) | 0xFF000000u;
            auto it = std::find(palette.begin(), palette.end(), c);
            if (it == palette.end()) {
                if (palette.size() == kGifPalette) {
                    throw std::invalid_argument("more than four colours");
                }
                it = palette.insert(palette.end(), c);
            }
            indices.push_back(std::uint8_t(it - palette.begin()));
        }
    }
    palette.resize(kGifPalette, qRgb(0, 0, 0));
    QByteArray gif("GIF89a");
    gif.resize(kGifDescriptor + 10);
    PutLe16(gif, kGifScreen, image.width());
    PutLe16(gif, kGifScreen + 2, image.height());
    gif[10] = char(0x81); // global colour table of 4 entries
    gif[11] = gif[12] = '\0';
    for (int i = 0; i < kGifPalette; ++i) {
        gif[13 + 3 * i] = char(qRed(palette[i]));
        gif[14 + 3 * i] = char(qGreen(palette[i]));
        gif[15 + 3 * i] = char(qBlue(palette[i]));
    }
    gif[kGifDescriptor] = ',';
    PutLe32(gif, kGifDescriptor + 1, 0);
    PutLe16(gif, kGifDescriptor + 5, image.width());
    PutLe16(gif, kGifDescriptor + 7, image.height());
    gif[kGifDescriptor + 9] = '\0';
    gif.append(GifData(indices));
    gif.append(';');
    return gif;
}

} // namespace

QImage Quarters(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.setPixel(x, y, kQuarterColors[(y >= height / 2) * 2 + (x >= width / 2)]);
        }
    }
    return image;
}

QByteArray Encode(const QImage& image, const char* format) {
    if (qstrcmp(format, "GIF") == 0) {
        return EncodeGif(image);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, format)) {
        throw std::runtime_error("cannot encode");
    }
    return bytes;
}

QByteArray ClaimSize(QByteArray file, const char* format, int width, int height) {
    if (qstrcmp(format, "GIF") == 0) {
        PutLe16(file, kGifScreen, width);
        PutLe16(file, kGifScreen + 2, height);
        PutLe16(file, kGifDescriptor + 5, width);
        PutLe16(file, kGifDescriptor + 7, height);
    } else if (qstrcmp(format, "JPEG") == 0) {
        // The frame header: marker, length, precision, height, width.
        const int frame = int(file.indexOf("\xFF\xC0"));
        if (frame < 0) {
            throw std::invalid_argument("not a baseline JPEG");
        }
        PutBe16(file, frame + 5, height);
        PutBe16(file, frame + 7, width);
    } else {
        PutLe32(file, 18, width);
        PutLe32(file, 22, height);
    }
    return file;
}

QByteArray RunLengthBmp(int width, int height) {
    constexpr int kFileHeader = 14, kInfoHeader = 40, kColours = 2, kRle8 = 1;
    constexpr int kPixels = kFileHeader + kInfoHeader + 4 * kColours;
    const QByteArray data("\0\1", 2); // end of bitmap
    QByteArray bmp(kPixels, '\0');
    bmp[0] = 'B';
    bmp[1] = 'M';
    PutLe32(bmp, 2, kPixels + int(data.size()));
    PutLe32(bmp, 10, kPixels);
    PutLe32(bmp, 14, kInfoHeader);
    PutLe32(bmp, 18, width);
    PutLe32(bmp, 22, height);
    PutLe16(bmp, 26, 1); // planes
    PutLe16(bmp, 28, 8); // bits a pixel
    PutLe32(bmp, 30, kRle8);
    PutLe32(bmp, 34, int(data.size()));
    PutLe32(bmp, 46, kColours);
    bmp[kFileHeader + kInfoHeader] = char(0xFF); // blue, then black
    return bmp + data;
}

} // namespace testpictures
