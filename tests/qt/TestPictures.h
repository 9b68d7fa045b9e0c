// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <cstdint>
#include <span>

// Picture files made in the tests.
namespace testpictures {

// Red, green, blue and yellow quarters (top left, top right, bottom left, bottom right).
QImage Quarters(int width, int height);
constexpr QRgb kQuarterColors[4] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255),
                                    qRgb(255, 255, 0)};

// The image in a file format: "BMP", "JPEG", "PNG" through Qt, "GIF" by a small encoder of
// our own (Qt reads GIF but cannot write it), which takes images of up to four colours.
QByteArray Encode(const QImage& image, const char* format);

// The file with the width and height its header claims replaced (BMP, GIF or baseline
// JPEG); the pixel data stays as small as it was.
QByteArray ClaimSize(QByteArray file, const char* format, int width, int height);

// A run-length encoded BMP of that size whose data ends at once, leaving every pixel to the
// first colour: a file of 64 bytes for any number of pixels.
QByteArray RunLengthBmp(int width, int height);

inline std::span<const std::uint8_t> Span(const QByteArray& bytes) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()),
            static_cast<std::size_t>(bytes.size())};
}

} // namespace testpictures
