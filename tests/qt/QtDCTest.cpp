// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/QtDC.h"

#include "platform/core/Desktop.h"
#include "platform/qt/QtPicture.h"
#include "tests/qt/TestPictures.h"

#include <QFontInfo>
#include <QPainter>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

using platform::Bitmap;
using platform::Brush;
using platform::Color;
using platform::DC;
using platform::Font;
using platform::Pen;
using platform::Point;
using platform::Rect;
using platform::RGB;
using platform::Size;
using platform::qt::QtDC;

namespace {

constexpr Color kRed = RGB(255, 0, 0);
constexpr Color kBlue = RGB(0, 0, 255);
constexpr Color kGreen = RGB(0, 160, 0);
const QRgb kWhite = qRgb(255, 255, 255);

QRgb ToRgb(Color c) {
    return qRgb(c.r, c.g, c.b);
}

// A white image of the given logical size, painted through a fresh surface.
QImage Painted(Size size, const std::function<void(DC&)>& paint, qreal dpr = 1) {
    QImage image(qRound(size.cx * dpr), qRound(size.cy * dpr), QImage::Format_RGB32);
    image.setDevicePixelRatio(dpr);
    image.fill(kWhite);
    QPainter painter(&image);
    QtDC dc(painter, {0, 0, size.cx, size.cy});
    paint(dc);
    return image;
}

// The image as rows of letters: '.' white, r red, b blue, g green, '?' anything else.
std::vector<std::string> Art(const QImage& image) {
    const std::map<QRgb, char> letters = {
        {kWhite, '.'}, {ToRgb(kRed), 'r'}, {ToRgb(kBlue), 'b'}, {ToRgb(kGreen), 'g'}};
    std::vector<std::string> rows;
    for (int y = 0; y < image.height(); ++y) {
        std::string row;
        for (int x = 0; x < image.width(); ++x) {
            const auto it = letters.find(image.pixel(x, y) | 0xFF000000u);
            row += it == letters.end() ? '?' : it->second;
        }
        rows.push_back(row);
    }
    return rows;
}

// The bounding box of the pixels that are not white.
QRect Ink(const QImage& image) {
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if ((image.pixel(x, y) | 0xFF000000u) != kWhite) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box;
}

// A bitmap as the libraries carry it: PNG data, optionally with a 2x picture.
Bitmap MakeBitmap(const QImage& image, const QImage& image2x = {}) {
    const QByteArray png = testpictures::Encode(image, "PNG");
    const QByteArray png2x = image2x.isNull() ? QByteArray() : testpictures::Encode(image2x, "PNG");
    return platform::DecodeBitmap(testpictures::Span(png), testpictures::Span(png2x));
}

TEST(QtDCShapes, FramesRectanglesAndPixelsStayInsideTheirRectangle) {
    const QImage image = Painted({12, 9}, [](DC& dc) {
        dc.FrameRect({1, 1, 6, 5}, kRed);
        dc.Rectangle({6, 1, 12, 7}, Pen{false, kBlue, 2}, Brush::Solid(kGreen));
        dc.Rectangle({0, 6, 4, 9}, Pen::None(), Brush::Solid(kBlue));
        dc.SetPixel({5, 7}, kRed);
    });
    const std::vector<std::string> expected = {
        "............", //
        ".rrrrrbbbbbb", //
        ".r...rbbbbbb", //
        ".r...rbbggbb", //
        ".rrrrrbbggbb", //
        "......bbbbbb", //
        "bbbb..bbbbbb", //
        "bbbb.r......", //
        "bbbb........", //
    };
    EXPECT_EQ(Art(image), expected);
}

TEST(QtDCShapes, LinesStopBeforeTheirEndPoint) {
    const Pen red{false, kRed, 1};
    const QImage image = Painted({8, 7}, [&](DC& dc) {
        dc.Line({1, 0}, {6, 0}, red);
        dc.Line({7, 1}, {7, 5}, red);
        dc.Line({0, 2}, {4, 6}, red);
        dc.Line({5, 6}, {2, 6}, Pen::None());
    });
    const std::vector<std::string> expected = {
        ".rrrrr..", //
        ".......r", //
        "r......r", //
        ".r.....r", //
        "..r....r", //
        "...r....", //
        "........", //
    };
    EXPECT_EQ(Art(image), expected);
}

TEST(QtDCShapes, RoundRectLeavesItsCornersAndFillsInsideThePen) {
    const Rect r{2, 2, 22, 16};
    const QImage image = Painted({24, 18}, [&](DC& dc) {
        dc.RoundRect(r, {6, 6}, Pen{false, kRed, 1}, Brush::Solid(kBlue));
    });
    const std::vector<std::string> art = Art(image);
    auto at = [&](int x, int y) { return art[y][x]; };
    for (const Point corner : {Point{2, 2}, Point{21, 2}, Point{2, 15}, Point{21, 15}}) {
        EXPECT_EQ(at(corner.x, corner.y), '.') << corner.x << "," << corner.y;
    }
    for (const Point edge : {Point{12, 2}, Point{12, 15}, Point{2, 9}, Point{21, 9}}) {
        EXPECT_EQ(at(edge.x, edge.y), 'r') << edge.x << "," << edge.y;
    }
    EXPECT_EQ(at(12, 9), 'b');
    EXPECT_EQ(at(12, 3), 'b');
    EXPECT_EQ(Ink(image), QRect(2, 2, 20, 14)); // nothing outside r
}

TEST(QtDCShapes, RoundRectWithoutPenFillsUpToTheEdge) {
    const QImage image = Painted({12, 10}, [](DC& dc) {
        dc.RoundRect({1, 1, 11, 9}, {4, 4}, Pen::None(), Brush::Solid(kBlue));
    });
    EXPECT_EQ(Ink(image), QRect(1, 1, 10, 8));
    EXPECT_EQ(Art(image)[1][1], '.');
    EXPECT_EQ(Art(image)[5][1], 'b');
}

TEST(QtDCShapes, PatternBrushTilesFromTheSurfaceOrigin) {
    // A 3 x 2 tile: red blue green / blue green red.
    QImage tile(3, 2, QImage::Format_RGB32);
    const Color colors[2][3] = {{kRed, kBlue, kGreen}, {kBlue, kGreen, kRed}};
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            tile.setPixel(x, y, ToRgb(colors[y][x]));
        }
    }
    const Brush pattern = Brush::Pattern(MakeBitmap(tile));
    const Rect r{4, 3, 13, 10};
    const QImage image = Painted({16, 12}, [&](DC& dc) { dc.FillRect(r, pattern); });
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 16; ++x) {
            const QRgb expected = r.PtInRect({x, y}) ? ToRgb(colors[y % 2][x % 3]) : kWhite;
            ASSERT_EQ(image.pixel(x, y), expected) << x << "," << y;
        }
    }
}

TEST(QtDCClip, ExcludedRectanglesStayUntilTheClipIsReset) {
    const QImage image = Painted({10, 6}, [](DC& dc) {
        dc.ExcludeClipRect({1, 1, 4, 3});
        dc.ExcludeClipRect({6, 2, 8, 6});
        dc.FillSolidRect({0, 0, 10, 6}, kBlue);
        dc.ResetClip();
        dc.FillSolidRect({0, 5, 10, 6}, kRed);
    });
    const std::vector<std::string> expected = {
        "bbbbbbbbbb", //
        "b...bbbbbb", //
        "b...bb..bb", //
        "bbbbbb..bb", //
        "bbbbbb..bb", //
        "rrrrrrrrrr", //
    };
    EXPECT_EQ(Art(image), expected);
}

TEST(QtDCText, FontsMapToMetricCompatibleFaces) {
    struct Case {
        const char* face;
        const char* family;
    };
    for (const Case c : {Case{"Times New Roman", "Liberation Serif"},
                         {"Arial", "Liberation Sans"},
                         {"MS Shell Dlg", "Liberation Sans"},
                         {"Microsoft Sans Serif", "Liberation Sans"}}) {
        const QFontInfo info(platform::qt::ToQFont({c.face, -20, 400}));
        EXPECT_EQ(info.family(), c.family) << c.face;
        EXPECT_EQ(info.pixelSize(), 20) << c.face;
    }
    EXPECT_EQ(platform::qt::ToQFont({"Arial", 14, 400}).weight(), QFont::Normal);
    EXPECT_EQ(platform::qt::ToQFont({"Arial", 14, 600}).weight(), QFont::DemiBold);
    EXPECT_EQ(platform::qt::ToQFont({"Arial", 14, 700}).weight(), QFont::Bold);
    EXPECT_EQ(platform::qt::ToQFont({"Arial", 14, 0}).weight(), QFont::Normal);
}

// A positive height is the cell the line takes: the largest face whose ascent and descent fit
// in it, so its letters are smaller. A negative height is the letters' own (the pixel size),
// whose cell is taller.
TEST(QtDCText, PositiveHeightIsTheCellNegativeTheCharacterHeight) {
    for (const Font& f : {Font{"Times New Roman", 20, 400}, Font{"Arial", 16, 600},
                          Font{"Arial", 14, 400}, Font{"Times New Roman", 18, 400},
                          Font{"Times New Roman", 30, 700}, Font{"MS Shell Dlg", 11, 400}}) {
        const QFont cellSized = platform::qt::ToQFont(f);
        const int cell = QFontMetrics(cellSized).height();
        EXPECT_LE(cell, f.height) << f.face << ' ' << f.height;
        EXPECT_GE(cell, f.height - 1) << f.face << ' ' << f.height;
        EXPECT_LT(cellSized.pixelSize(), f.height) << f.face << ' ' << f.height;
        QFont larger = cellSized;
        larger.setPixelSize(cellSized.pixelSize() + 1);
        EXPECT_GT(QFontMetrics(larger).height(), f.height) << f.face << ' ' << f.height;

        const QFont characterSized = platform::qt::ToQFont({f.face, -f.height, f.weight});
        EXPECT_EQ(characterSized.pixelSize(), f.height) << f.face << ' ' << f.height;
        EXPECT_GT(QFontMetrics(characterSized).height(), f.height) << f.face << ' ' << f.height;
    }
}

TEST(QtDCText, TextStateStaysSetAndBoldIsWider) {
    Painted({10, 10}, [](DC& dc) {
        const Font bold{"Times New Roman", 30, 700};
        const Size normal = dc.GetTextExtent("Статистика");
        dc.SetFont(bold);
        dc.SetTextColor(kRed);
        EXPECT_EQ(dc.GetFont(), bold);
        EXPECT_EQ(dc.GetTextColor(), kRed);
        const Size wide = dc.GetTextExtent("Статистика");
        EXPECT_GT(wide.cx, normal.cx);
        EXPECT_GE(wide.cy, 30);
        EXPECT_LT(wide.cy, 40);
    });
}

TEST(QtDCText, DrawTextPlacesEachAlignmentInItsRectangle) {
    const Rect box{10, 10, 110, 50};
    struct Case {
        unsigned format;
        const char* name;
    };
    for (const Case c : {Case{platform::DT_LEFT, "left"},
                         {platform::DT_CENTER, "center"},
                         {platform::DT_RIGHT, "right"}}) {
        Size extent;
        const QImage image = Painted({120, 60}, [&](DC& dc) {
            dc.SetFont({"Arial", 16, 400});
            dc.SetBkTransparent(true);
            extent = dc.GetTextExtent("В");
            Rect r = box;
            EXPECT_EQ(
                dc.DrawText("В", r, c.format | platform::DT_VCENTER | platform::DT_SINGLELINE),
                extent.cy);
            EXPECT_EQ(r, box) << "drawing keeps the rectangle";
        });
        const QRect ink = Ink(image);
        ASSERT_FALSE(ink.isEmpty()) << c.name;
        // The line box is centred vertically; the letter's ink sits inside it.
        const int lineTop = box.top + (box.Height() - extent.cy) / 2;
        EXPECT_GE(ink.top(), lineTop) << c.name;
        EXPECT_LE(ink.bottom(), lineTop + extent.cy) << c.name;
        const int inkMiddle2 = ink.left() + ink.right() + 1; // twice the middle
        if (c.format == platform::DT_LEFT) {
            EXPECT_NEAR(ink.left(), box.left, 2);
        } else if (c.format == platform::DT_CENTER) {
            EXPECT_NEAR(inkMiddle2, box.left + box.right, 3);
        } else {
            EXPECT_NEAR(ink.right() + 1, box.right, 2);
        }
    }
}

TEST(QtDCText, CalcRectFitsTheLinesAndDrawsNothing) {
    const QImage image = Painted({200, 100}, [](DC& dc) {
        dc.SetFont({"Times New Roman", 18, 400});
        const Size one = dc.GetTextExtent("Сумма ");
        const Size two = dc.GetTextExtent("на счету");
        Rect r{5, 7, 6, 8};
        EXPECT_EQ(dc.DrawText("Сумма ", r, platform::DT_CALCRECT | platform::DT_SINGLELINE),
                  one.cy);
        EXPECT_EQ(r, (Rect{5, 7, 5 + one.cx, 7 + one.cy}));
        r = {5, 7, 150, 90};
        EXPECT_EQ(dc.DrawText("Сумма \nна счету", r, platform::DT_CALCRECT | platform::DT_CENTER),
                  2 * one.cy);
        EXPECT_EQ(r, (Rect{5, 7, 5 + std::max(one.cx, two.cx), 7 + 2 * one.cy}));
    });
    EXPECT_TRUE(Ink(image).isEmpty());
}

TEST(QtDCText, MultiLineTextCentresEachLine) {
    const QImage image = Painted({100, 60}, [](DC& dc) {
        dc.SetFont({"Arial", 14, 400});
        Rect r{0, 0, 100, 60};
        dc.DrawText("I\nIIIIIIII", r, platform::DT_CENTER);
    });
    const int lineHeight = QFontMetrics(platform::qt::ToQFont({"Arial", 14, 400})).height();
    const QRect first = Ink(image.copy(0, 0, 100, lineHeight));
    const QRect second = Ink(image.copy(0, lineHeight, 100, lineHeight));
    ASSERT_FALSE(first.isEmpty());
    ASSERT_FALSE(second.isEmpty());
    EXPECT_GT(second.width(), 4 * first.width());
    EXPECT_NEAR(first.left() + first.right(), second.left() + second.right(), 3);
}

TEST(QtDCText, OpaqueBackgroundFillsTheTextBoxTransparentLeavesIt) {
    for (const bool transparent : {false, true}) {
        Size extent;
        const QImage image = Painted({80, 30}, [&](DC& dc) {
            dc.FillSolidRect({0, 0, 80, 30}, kGreen);
            dc.SetBkColor(kBlue);
            dc.SetBkTransparent(transparent);
            dc.SetTextColor(kRed);
            extent = dc.GetTextExtent("Ход");
            dc.TextOut({4, 3}, "Ход");
        });
        int blue = 0, green = 0;
        for (int y = 3; y < 3 + extent.cy; ++y) {
            for (int x = 4; x < 4 + extent.cx; ++x) {
                blue += image.pixel(x, y) == ToRgb(kBlue);
                green += image.pixel(x, y) == ToRgb(kGreen);
            }
        }
        EXPECT_EQ(blue > 0, !transparent);
        EXPECT_EQ(green > 0, transparent);
        EXPECT_EQ(image.pixel(4 + extent.cx, 3), ToRgb(kGreen)) << "nothing beyond the text box";
    }
}

TEST(QtDCBitmaps, DecodeBitmapTakesTheSizeOfThe1xPicture) {
    const Bitmap both =
        MakeBitmap(QImage(7, 5, QImage::Format_RGB32), QImage(14, 10, QImage::Format_RGB32));
    EXPECT_EQ(both.size, (Size{7, 5}));
    const auto* picture = dynamic_cast<const platform::qt::QtPicture*>(both.picture.get());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Image2x().devicePixelRatio(), 2.0);
    EXPECT_EQ(picture->Image2x().size(), QSize(14, 10));

    const QByteArray text("not a picture");
    for (const QByteArray& bad : {QByteArray(), text}) {
        const Bitmap b = platform::DecodeBitmap(testpictures::Span(bad), {});
        EXPECT_TRUE(b.IsNull());
        EXPECT_EQ(b.picture, nullptr);
    }
}

TEST(QtDCBitmaps, EachScaleIsDecodedWhenFirstDrawnAndTheSameFilesShareOnePicture) {
    QImage red(3, 3, QImage::Format_RGB32);
    red.fill(ToRgb(kRed));
    QImage blue(6, 6, QImage::Format_RGB32);
    blue.fill(ToRgb(kBlue));
    const Bitmap bitmap = MakeBitmap(red, blue);
    const auto* picture = dynamic_cast<const platform::qt::QtPicture*>(bitmap.picture.get());
    ASSERT_NE(picture, nullptr);
    EXPECT_FALSE(picture->IsDecoded(1));
    EXPECT_FALSE(picture->IsDecoded(2));
    const auto draw = [&](DC& dc) { dc.DrawBitmap(bitmap, {0, 0}); };
    EXPECT_EQ(Painted({3, 3}, draw).pixel(1, 1), ToRgb(kRed));
    EXPECT_TRUE(picture->IsDecoded(1));
    EXPECT_FALSE(picture->IsDecoded(2)) << "a surface that is not dense needs no 2x picture";
    EXPECT_EQ(Painted({3, 3}, draw, 2).pixel(2, 2), ToRgb(kBlue));
    EXPECT_TRUE(picture->IsDecoded(2));

    EXPECT_EQ(MakeBitmap(red, blue).picture, bitmap.picture);
    for (const Bitmap& other : {MakeBitmap(red), MakeBitmap(blue, blue), MakeBitmap(red, red)})
        EXPECT_NE(other.picture, bitmap.picture);
}

TEST(QtDCBitmaps, TransparentColourIsLeftUndrawn) {
    constexpr Color kKey = RGB(255, 0, 255);
    QImage source(4, 2, QImage::Format_RGB32);
    const Color pixels[2][4] = {{kRed, kKey, kBlue, kKey}, {kKey, kKey, kRed, kBlue}};
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) {
            source.setPixel(x, y, ToRgb(pixels[y][x]));
        }
    }
    const Bitmap bitmap = MakeBitmap(source);
    const QImage image = Painted({6, 4}, [&](DC& dc) {
        dc.FillSolidRect({0, 0, 6, 4}, kGreen);
        dc.DrawTransparentBitmap(bitmap, {1, 1}, kKey);
    });
    const std::vector<std::string> expected = {
        "gggggg", //
        "grgbgg", //
        "gggrbg", //
        "gggggg", //
    };
    EXPECT_EQ(Art(image), expected);
    // At its own size the bitmap is copied as it is.
    EXPECT_EQ(Painted({4, 2}, [&](DC& dc) { dc.DrawBitmap(bitmap, {0, 0}); }), source);
}

TEST(QtDCBitmaps, StretchBitmapScalesSmoothly) {
    QImage source(2, 1, QImage::Format_RGB32);
    source.setPixel(0, 0, qRgb(0, 0, 0));
    source.setPixel(1, 0, kWhite);
    const Bitmap bitmap = MakeBitmap(source);
    const QImage image = Painted({40, 10}, [&](DC& dc) {
        dc.StretchBitmap(bitmap, {10, 2, 30, 8});
    });
    const QRect ink = Ink(image);
    EXPECT_EQ(ink.topLeft(), QPoint(10, 2));
    EXPECT_TRUE(QRect(10, 2, 20, 6).contains(ink)) << "nothing outside the destination";
    EXPECT_LT(qGray(image.pixel(11, 4)), 30);
    EXPECT_GT(qGray(image.pixel(28, 4)), 225);
    // Between the halves the grey rises step by step: smooth, not a hard edge.
    std::vector<int> greys;
    for (int x = 10; x < 30; ++x) {
        greys.push_back(qGray(image.pixel(x, 4)));
    }
    EXPECT_TRUE(std::is_sorted(greys.begin(), greys.end()));
    EXPECT_GE(std::count_if(greys.begin(), greys.end(), [](int g) { return g > 30 && g < 225; }),
              3);
}

TEST(QtDCBitmaps, DenseScreensGetThe2xPicture) {
    QImage red(3, 3, QImage::Format_RGB32);
    red.fill(ToRgb(kRed));
    QImage blue(6, 6, QImage::Format_RGB32);
    blue.fill(ToRgb(kBlue));
    const Bitmap bitmap = MakeBitmap(red, blue);
    const Bitmap only1x = MakeBitmap(red);
    auto draw = [](const Bitmap& b, qreal dpr) {
        return Painted(
            {5, 5},
            [&](DC& dc) {
                dc.DrawBitmap(b, {1, 1});
            },
            dpr);
    };
    EXPECT_EQ(draw(bitmap, 1).pixel(2, 2), ToRgb(kRed));
    const QImage dense = draw(bitmap, 2);
    EXPECT_EQ(Ink(dense), QRect(2, 2, 6, 6)) << "3 x 3 logical pixels";
    EXPECT_EQ(dense.pixel(4, 4), ToRgb(kBlue));
    EXPECT_EQ(draw(only1x, 2).pixel(4, 4), ToRgb(kRed));
    // A pattern on a dense screen tiles its 2x picture at that picture's own pixels: a tile
    // of 3 logical pixels repeats every 6 device pixels.
    QImage halves(6, 6, QImage::Format_RGB32);
    halves.fill(ToRgb(kBlue));
    for (int y = 0; y < 6; ++y) {
        for (int x = 3; x < 6; ++x) {
            halves.setPixel(x, y, ToRgb(kGreen));
        }
    }
    const Brush pattern = Brush::Pattern(MakeBitmap(red, halves));
    const QImage tiled = Painted(
        {6, 6},
        [&](DC& dc) {
            dc.FillRect({0, 0, 6, 6}, pattern);
        },
        2);
    EXPECT_EQ(Art(tiled), std::vector<std::string>(12, "bbbgggbbbggg"));
}

} // namespace
