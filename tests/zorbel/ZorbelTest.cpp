// SPDX-License-Identifier: GPL-3.0-or-later
#include "Zorbel/Zorbel.h"

#include <QColor>
#include <QImage>
#include <array>
#include <cstdlib>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr int kFaces = 36;
constexpr int kPictures = 42;
constexpr int kWidth = 71;
constexpr int kHeight = 96;

QImage Picture(int id, int scale) {
    unsigned long size = 0;
    const unsigned char* bytes = ZorbelBitmap(id, scale, &size);
    if (bytes == nullptr) {
        return {};
    }
    return QImage::fromData(bytes, int(size), "PNG").convertToFormat(QImage::Format_ARGB32);
}

// All 42 pictures at 1x, index id - 1.
const std::vector<QImage>& OneX() {
    static const std::vector<QImage> images = [] {
        std::vector<QImage> all;
        for (int id = 1; id <= kPictures; ++id) {
            all.push_back(Picture(id, 1));
        }
        return all;
    }();
    return images;
}

// Mean absolute difference per channel, 0 .. 255.
double Difference(const QImage& a, const QImage& b) {
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        const QRgb* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const QRgb* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            sum += std::abs(qRed(p[x]) - qRed(q[x])) + std::abs(qGreen(p[x]) - qGreen(q[x])) +
                   std::abs(qBlue(p[x]) - qBlue(q[x])) + std::abs(qAlpha(p[x]) - qAlpha(q[x]));
        }
    }
    return sum / (4.0 * a.width() * a.height());
}

// Share of the opaque pixels that are near white.
double LightShare(const QImage& image) {
    int opaque = 0, light = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            opaque += c.alpha() == 255;
            light += c.alpha() == 255 && c.lightness() > 200;
        }
    }
    return double(light) / opaque;
}

enum class Ink { Red, Black, Unclear };

// The colour of the rank index in the top-left corner.
Ink IndexInk(const QImage& face) {
    int red = 0, black = 0;
    for (int y = 3; y < 30; ++y) {
        for (int x = 2; x < 14; ++x) {
            const QColor c = face.pixelColor(x, y);
            red += c.red() > 150 && c.green() < 90 && c.blue() < 90;
            black += c.lightness() < 70;
        }
    }
    if (red > 20 && black < 5) {
        return Ink::Red;
    }
    return black > 20 && red < 5 ? Ink::Black : Ink::Unclear;
}

TEST(ZorbelTest, EveryPictureDecodesToTheCardSizeAtBothScales) {
    for (int id = 1; id <= kPictures; ++id) {
        for (int scale : {1, 2}) {
            const QImage image = Picture(id, scale);
            ASSERT_FALSE(image.isNull()) << "id " << id << " scale " << scale;
            EXPECT_EQ(image.size(), QSize(kWidth * scale, kHeight * scale))
                << "id " << id << " scale " << scale;
        }
    }
}

TEST(ZorbelTest, UnknownIdOrScaleGivesNullAndSizeZero) {
    const std::array<std::array<int, 2>, 7> unknown{
        {{0, 1}, {43, 1}, {-1, 1}, {1, 3}, {1, 0}, {42, -1}, {kFaces, 3}}};
    for (const auto& [id, scale] : unknown) {
        unsigned long size = 12345;
        EXPECT_EQ(ZorbelBitmap(id, scale, &size), nullptr) << "id " << id << " scale " << scale;
        EXPECT_EQ(size, 0u) << "id " << id << " scale " << scale;
    }
    EXPECT_NE(ZorbelBitmap(1, 1, nullptr), nullptr);
}

TEST(ZorbelTest, FacesDifferFromEachOtherAndBacksToo) {
    const auto& images = OneX();
    for (int a = 0; a < kPictures; ++a) {
        const int last = a < kFaces ? kFaces : kPictures;
        for (int b = a + 1; b < last; ++b) {
            EXPECT_GT(Difference(images[a], images[b]), 1.0) << "ids " << a + 1 << ", " << b + 1;
        }
    }
}

TEST(ZorbelTest, FacesAreMostlyLightAndBacksMostlyNot) {
    const auto& images = OneX();
    for (int id = 1; id <= kPictures; ++id) {
        const double light = LightShare(images[id - 1]);
        if (id <= kFaces) {
            EXPECT_GT(light, 0.5) << "face " << id;
        } else {
            EXPECT_LT(light, 0.5) << "back " << id;
        }
    }
}

TEST(ZorbelTest, EachSuitHasOneInkAndTwoSuitsAreRed) {
    const auto& images = OneX();
    int redSuits = 0;
    for (int suit = 1; suit <= 4; ++suit) {
        const Ink ink = IndexInk(images[(suit - 1) * 9]);
        ASSERT_NE(ink, Ink::Unclear) << "suit " << suit;
        for (int rank = 1; rank <= 9; ++rank) {
            EXPECT_EQ(IndexInk(images[(suit - 1) * 9 + rank - 1]), ink)
                << "suit " << suit << " rank " << rank;
        }
        redSuits += ink == Ink::Red;
    }
    EXPECT_EQ(redSuits, 2);
}

// A table that swapped two entries would hand out another card at 2x.
TEST(ZorbelTest, TwoTimesPictureShrunkIsClosestToItsOwnOneTimes) {
    const auto& images = OneX();
    for (int id = 1; id <= kPictures; ++id) {
        const QImage shrunk =
            Picture(id, 2).scaled(kWidth, kHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        int closest = 0;
        for (int other = 1; other <= kPictures; ++other) {
            if (closest == 0 ||
                Difference(shrunk, images[other - 1]) < Difference(shrunk, images[closest - 1])) {
                closest = other;
            }
        }
        EXPECT_EQ(closest, id);
    }
}

// Jack, queen and king read the same either way up.
TEST(ZorbelTest, CourtCardsAreTwoHeaded) {
    const auto& images = OneX();
    for (int suit = 1; suit <= 4; ++suit) {
        for (int rank = 6; rank <= 8; ++rank) {
            const QImage& face = images[(suit - 1) * 9 + rank - 1];
            const QImage turned = face.transformed(QTransform().rotate(180));
            EXPECT_EQ(Difference(face, turned), 0.0) << "suit " << suit << " rank " << rank;
        }
    }
    // A seven has its extra pip in the upper half only.
    EXPECT_GT(Difference(images[1], images[1].transformed(QTransform().rotate(180))), 0.5);
}

// The card library loads it by name and looks the call up by its C name.
TEST(ZorbelTest, LoadsByNameAndExportsTheCall) {
    void* library = dlopen("libZorbel.so", RTLD_NOW);
    ASSERT_NE(library, nullptr) << dlerror();
    EXPECT_EQ(dlsym(library, "ZorbelBitmap"), reinterpret_cast<void*>(&ZorbelBitmap));
    dlclose(library);
}

} // namespace
