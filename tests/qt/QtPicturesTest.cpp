// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/Desktop.h"
#include "platform/qt/QtPicture.h"
#include "tests/qt/TestPictures.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using platform::E_FAIL;
using platform::E_OUTOFMEMORY;
using platform::HRESULT;
using platform::S_OK;
using testpictures::Encode;

// Under the address sanitizer an allocation above 64 MB fails the run: a header that claims a
// large size must be refused before the decoder allocates the picture (5000 x 5000 is 100 MB).
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __asan_default_options() {
    return "max_allocation_size_mb=64";
}
#endif

namespace {

platform::PictureResult Decode(const QByteArray& bytes) {
    return platform::DecodePicture(testpictures::Span(bytes));
}

// Noise, so that compressed data is long and a cut falls in the middle of the pixels.
QImage Noise(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.setPixel(x, y,
                           qRgb((x * 37 + y * 11) % 256, (x * x + y) % 256, (y * y + x) % 256));
        }
    }
    return image;
}

TEST(DecodePicture, ReadsBmpJpegGifAndPngByTheirContent) {
    const QImage quarters = testpictures::Quarters(40, 30);
    for (const char* format : {"BMP", "JPEG", "GIF", "PNG"}) {
        const platform::PictureResult result = Decode(Encode(quarters, format));
        ASSERT_EQ(result.status, S_OK) << format;
        ASSERT_NE(result.picture, nullptr) << format;
        EXPECT_EQ(result.picture->GetSize(), (platform::Size{40, 30})) << format;
        const QImage& image = dynamic_cast<const platform::qt::QtPicture&>(*result.picture).Image();
        const QPoint middles[4] = {{10, 7}, {30, 7}, {10, 22}, {30, 22}};
        for (int q = 0; q < 4; ++q) {
            const QColor got = image.pixelColor(middles[q]);
            const QColor want(testpictures::kQuarterColors[q]);
            EXPECT_NEAR(got.red(), want.red(), 12) << format << " quarter " << q;
            EXPECT_NEAR(got.green(), want.green(), 12) << format << " quarter " << q;
            EXPECT_NEAR(got.blue(), want.blue(), 12) << format << " quarter " << q;
        }
    }
}

// A JPEG with a segment after its start that holds a thumbnail's start and end markers.
QByteArray WithThumbnail(const QByteArray& jpeg) {
    const char segment[] = {'\xFF', '\xE1', 0, 8, '\xFF', '\xD8', '\xFF', '\xD9', 'x', 'y'};
    return jpeg.left(2) + QByteArray(segment, sizeof segment) + jpeg.mid(2);
}

TEST(DecodePicture, AcceptsAJpegFollowedByPaddingOrOtherData) {
    const QByteArray jpeg = WithThumbnail(Encode(Noise(30, 20), "JPEG"));
    for (const QByteArray& after :
         {QByteArray(16, '\0') + "\r\n", QByteArray("\0\0ftypmp42....")}) {
        const platform::PictureResult result = Decode(jpeg + after);
        EXPECT_EQ(result.status, S_OK);
        ASSERT_NE(result.picture, nullptr);
        EXPECT_EQ(result.picture->GetSize(), (platform::Size{30, 20}));
    }
}

TEST(DecodePicture, RefusesDamagedAndHugePictures) {
    const QImage noise = Noise(200, 150);
    const QByteArray bmp = Encode(noise, "BMP");
    const QByteArray jpeg = Encode(noise, "JPEG");
    const QByteArray gif = Encode(testpictures::Quarters(200, 150), "GIF");
    const QByteArray png = Encode(noise, "PNG");
    struct Case {
        std::string name;
        QByteArray bytes;
        HRESULT status;
    };
    const std::vector<Case> cases = {
        {"empty", {}, E_FAIL},
        {"text", "Это не картинка, а текст.\n", E_FAIL},
        // Formats Qt reads that a picture file is not taken for.
        {"xpm", "/* XPM */\nstatic char* x[] = {\"1 1 1 1\", \"a c #FF0000\", \"a\"};\n", E_FAIL},
        {"pbm", "P1\n1 1\n1\n", E_FAIL},
        {"jpeg cut in the pixels", jpeg.left(jpeg.size() / 2), E_FAIL},
        {"jpeg without its end marker", jpeg.left(jpeg.size() - 2), E_FAIL},
        {"jpeg header only", jpeg.left(300), E_FAIL},
        {"jpeg cut after a thumbnail", WithThumbnail(jpeg).left(jpeg.size() / 2), E_FAIL},
        {"bmp cut in the pixels", bmp.left(bmp.size() / 2), E_FAIL},
        {"bmp short by a byte", bmp.left(bmp.size() - 1), E_FAIL},
        {"bmp header only", bmp.left(20), E_FAIL},
        {"gif cut in the pixels", gif.left(gif.size() / 2), E_FAIL},
        {"gif without its trailer", gif.left(gif.size() - 1), E_FAIL},
        {"gif header only", gif.left(10), E_FAIL},
        {"png cut in the pixels", png.left(png.size() / 2), E_FAIL},
        // A header claiming a size that the data does not hold: refused before reading.
        {"bmp claiming 5000 x 5000", testpictures::ClaimSize(bmp, "BMP", 5000, 5000), E_FAIL},
        {"bmp claiming 60000 x 60000", testpictures::ClaimSize(bmp, "BMP", 60000, 60000),
         E_OUTOFMEMORY},
        {"gif claiming 60000 x 60000", testpictures::ClaimSize(gif, "GIF", 60000, 60000),
         E_OUTOFMEMORY},
    };
    for (const Case& c : cases) {
        const platform::PictureResult result = Decode(c.bytes);
        EXPECT_EQ(result.status, c.status) << c.name;
        EXPECT_EQ(result.picture, nullptr) << c.name;
    }
}

} // namespace
