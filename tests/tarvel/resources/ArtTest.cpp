// SPDX-License-Identifier: GPL-3.0-or-later
// The table library's pictures and shapes, as the library carries them.
#include "tarvel/resources/Resources.h"

#include <QColor>
#include <QImage>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace {

using platform::ResourceType;
using Bytes = std::span<const std::uint8_t>;

QImage Picture(unsigned id, int scale, ResourceType type = ResourceType::Bitmap) {
    const Bytes bytes = TarvelResources().Find(type, id, scale);
    if (bytes.empty()) {
        return {};
    }
    return QImage::fromData(bytes.data(), int(bytes.size()), "PNG")
        .convertToFormat(QImage::Format_ARGB32);
}

struct Rectangle {
    int left, top, right, bottom;
};

// A region resource: a 32-byte header (its size, kind 1, the count n, 16 n, the bounding
// rectangle) and n rectangles, all 32-bit little-endian.
struct Shape {
    Rectangle bounds;
    std::vector<Rectangle> rects;
};

std::int32_t Le32(Bytes b, std::size_t at) {
    return std::int32_t(std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 |
                        std::uint32_t(b[at + 2]) << 16 | std::uint32_t(b[at + 3]) << 24);
}

Rectangle ReadRectangle(Bytes b, std::size_t at) {
    return {Le32(b, at), Le32(b, at + 4), Le32(b, at + 8), Le32(b, at + 12)};
}

// Nothing unless every field agrees with the bytes there are and with the rectangles.
std::optional<Shape> ReadShape(Bytes b) {
    constexpr std::size_t kHeader = 32;
    if (b.size() < kHeader || Le32(b, 0) != int(kHeader) || Le32(b, 4) != 1) {
        return {};
    }
    const std::int32_t count = Le32(b, 8);
    if (count < 0 || Le32(b, 12) != 16 * count || b.size() != kHeader + 16 * std::size_t(count)) {
        return {};
    }
    Shape shape{ReadRectangle(b, 16), {}};
    Rectangle united{0, 0, 0, 0};
    for (std::int32_t i = 0; i < count; ++i) {
        const Rectangle r = ReadRectangle(b, kHeader + 16 * std::size_t(i));
        if (r.left >= r.right || r.top >= r.bottom) {
            return {};
        }
        united =
            i == 0 ? r
                   : Rectangle{std::min(united.left, r.left), std::min(united.top, r.top),
                               std::max(united.right, r.right), std::max(united.bottom, r.bottom)};
        shape.rects.push_back(r);
    }
    const Rectangle& bounds = shape.bounds;
    if (count > 0 && (bounds.left != united.left || bounds.top != united.top ||
                      bounds.right != united.right || bounds.bottom != united.bottom)) {
        return {};
    }
    return shape;
}

std::optional<Shape> LoadShape(unsigned id) {
    return ReadShape(TarvelResources().Find(ResourceType::Region, id));
}

using Mask = std::vector<std::vector<bool>>;

Mask Empty(int width, int height) {
    return Mask(std::size_t(height), std::vector<bool>(std::size_t(width)));
}

// The pixels a shape covers, within a width x height window; nothing if it reaches outside.
std::optional<Mask> Covered(const Shape& shape, int width, int height) {
    Mask mask = Empty(width, height);
    for (const Rectangle& r : shape.rects) {
        if (r.left < 0 || r.top < 0 || r.right > width || r.bottom > height) {
            return {};
        }
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < r.right; ++x) {
                mask[y][x] = true;
            }
        }
    }
    return mask;
}

Mask Opaque(const QImage& image) {
    Mask mask = Empty(image.width(), image.height());
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            mask[y][x] = qAlpha(image.pixel(x, y)) >= 128;
        }
    }
    return mask;
}

int Count(const Mask& mask) {
    int n = 0;
    for (const auto& row : mask) {
        n += int(std::count(row.begin(), row.end(), true));
    }
    return n;
}

// The 2x picture seen at 1x: a pixel is opaque when its four are on average.
Mask OpaqueHalved(const QImage& twoX) {
    Mask mask = Empty(twoX.width() / 2, twoX.height() / 2);
    for (int y = 0; y < twoX.height() / 2; ++y) {
        for (int x = 0; x < twoX.width() / 2; ++x) {
            const int sum =
                qAlpha(twoX.pixel(2 * x, 2 * y)) + qAlpha(twoX.pixel(2 * x + 1, 2 * y)) +
                qAlpha(twoX.pixel(2 * x, 2 * y + 1)) + qAlpha(twoX.pixel(2 * x + 1, 2 * y + 1));
            mask[y][x] = sum >= 4 * 128;
        }
    }
    return mask;
}

// Of the pixels either mask covers, the share both cover.
double Overlap(const Mask& a, const Mask& b) {
    int both = 0, either = 0;
    for (std::size_t y = 0; y < a.size(); ++y) {
        for (std::size_t x = 0; x < a[y].size(); ++x) {
            both += a[y][x] && b[y][x];
            either += a[y][x] || b[y][x];
        }
    }
    return either == 0 ? 1.0 : double(both) / either;
}

struct Shaped {
    unsigned picture;
    unsigned shape;
    int width;
    int height;
};

void PrintTo(const Shaped& s, std::ostream* out) {
    *out << "picture " << s.picture << " with shape " << s.shape;
}

// Every money stack, from 10 up to 1200 in order, then the picture of no money.
constexpr Shaped kMoneyStacks[] = {
    {1015, 1028, 68, 60}, {3020, 5020, 68, 60}, {1016, 1029, 68, 60}, {3040, 5040, 68, 60},
    {1017, 1030, 68, 60}, {3060, 5060, 68, 60}, {1018, 1031, 68, 60}, {3080, 5080, 68, 60},
    {1019, 1039, 68, 60}, {3100, 5100, 68, 60}, {1040, 1041, 68, 60}, {1020, 1032, 68, 60},
    {1042, 1048, 68, 60}, {3140, 5140, 68, 60}, {1043, 1049, 68, 60}, {1021, 1033, 68, 60},
    {1044, 1050, 68, 60}, {3180, 5180, 68, 60}, {1045, 1051, 68, 60}, {1022, 1034, 68, 60},
    {1046, 1052, 68, 60}, {3220, 5220, 68, 60}, {1023, 1035, 68, 60}, {3260, 5260, 68, 60},
    {1024, 1036, 68, 60}, {3300, 5300, 68, 60}, {1025, 1037, 68, 60}, {3340, 5340, 68, 60},
    {1026, 1038, 68, 60}, {3380, 5380, 68, 60}, {1055, 1054, 68, 60}, {3420, 5420, 68, 60},
    {3460, 5460, 68, 60}, {3500, 5500, 68, 60}, {3540, 5540, 68, 60}, {3580, 5580, 68, 60},
    {3620, 5620, 68, 60}, {3660, 5660, 68, 60}, {3700, 5700, 68, 60}, {3740, 5740, 68, 60},
    {3780, 5780, 68, 60}, {1047, 1053, 68, 60}, {3820, 5820, 68, 60}, {3860, 5860, 68, 60},
    {3900, 5900, 68, 60}, {3940, 5940, 68, 60}, {3980, 5980, 68, 60}, {4020, 6020, 68, 60},
    {4060, 6060, 68, 60}, {4100, 6100, 68, 60}, {4140, 6140, 68, 60}, {4200, 6200, 68, 60},
    {3000, 5000, 68, 60},
};
constexpr std::size_t kAmounts = std::size(kMoneyStacks) - 1;

constexpr Shaped kOthers[] = {
    {1002, 1000, 60, 49}, {1007, 1001, 60, 49}, {134, 144, 16, 16},
    {136, 145, 16, 16},   {137, 146, 16, 16},   {138, 147, 16, 16},
};

class ShapedPicture : public testing::TestWithParam<Shaped> {};

TEST_P(ShapedPicture, ExistsAtBothScalesAndItsShapeIsExactlyWhatItShows) {
    const Shaped& s = GetParam();
    const QImage oneX = Picture(s.picture, 1);
    const QImage twoX = Picture(s.picture, 2);
    ASSERT_FALSE(oneX.isNull());
    ASSERT_FALSE(twoX.isNull());
    EXPECT_EQ(oneX.size(), QSize(s.width, s.height));
    EXPECT_EQ(twoX.size(), QSize(2 * s.width, 2 * s.height));
    EXPECT_TRUE(TarvelResources().Find(ResourceType::Region, s.shape, 2).empty());

    const std::optional<Shape> shape = LoadShape(s.shape);
    ASSERT_TRUE(shape.has_value()) << "not a well-formed region resource";
    const std::optional<Mask> covered = Covered(*shape, s.width, s.height);
    ASSERT_TRUE(covered.has_value()) << "the shape reaches outside its picture";
    EXPECT_TRUE(*covered == Opaque(oneX));
    if (Count(*covered) > 0) {
        EXPECT_GT(Overlap(*covered, OpaqueHalved(twoX)), 0.85) << "2x is another picture";
    }
}

INSTANTIATE_TEST_SUITE_P(MoneyStacks, ShapedPicture, testing::ValuesIn(kMoneyStacks),
                         [](const auto& info) { return std::to_string(info.param.picture); });
INSTANTIATE_TEST_SUITE_P(BankAndCoin, ShapedPicture, testing::ValuesIn(kOthers),
                         [](const auto& info) { return std::to_string(info.param.picture); });

int Area(unsigned shapeId, int width, int height) {
    const std::optional<Shape> shape = LoadShape(shapeId);
    const std::optional<Mask> covered = shape ? Covered(*shape, width, height) : std::nullopt;
    return covered ? Count(*covered) : -1;
}

TEST(MoneyStacks, NoMoneyShowsNothingAndEveryAmountShowsSomething) {
    const std::optional<Shape> none = LoadShape(5000);
    ASSERT_TRUE(none.has_value());
    EXPECT_TRUE(none->rects.empty());
    for (std::size_t i = 0; i < kAmounts; ++i) {
        EXPECT_GT(Area(kMoneyStacks[i].shape, 68, 60), 0) << kMoneyStacks[i].shape;
    }
}

// One stack grows coin by coin up to 100; every pile after it is larger, none is much
// smaller than the one before (bags may hide a few coins), and 1200 is the largest.
TEST(MoneyStacks, PilesGrowWithTheAmount) {
    std::vector<int> areas;
    for (std::size_t i = 0; i < kAmounts; ++i) {
        areas.push_back(Area(kMoneyStacks[i].shape, 68, 60));
    }
    constexpr std::size_t kHundred = 9;
    for (std::size_t i = 1; i <= kHundred; ++i) {
        EXPECT_GT(areas[i], areas[i - 1]) << (i + 1) * 10;
    }
    for (std::size_t i = kHundred + 1; i < kAmounts; ++i) {
        EXPECT_GT(areas[i], areas[kHundred]) << kMoneyStacks[i].picture;
        EXPECT_GT(areas[i], areas[i - 1] * 9 / 10) << kMoneyStacks[i].picture;
    }
    EXPECT_EQ(std::max_element(areas.begin(), areas.end()) - areas.begin(),
              std::ptrdiff_t(kAmounts - 1));
}

TEST(Bank, TheGlitterShapeHoldsTheBarrel) {
    const std::optional<Shape> barrel = LoadShape(1000);
    const std::optional<Shape> glitter = LoadShape(1001);
    ASSERT_TRUE(barrel && glitter);
    const Mask inner = *Covered(*barrel, 60, 49);
    const Mask outer = *Covered(*glitter, 60, 49);
    for (int y = 0; y < 49; ++y) {
        for (int x = 0; x < 60; ++x) {
            EXPECT_TRUE(!inner[y][x] || outer[y][x]) << x << "," << y;
        }
    }
    EXPECT_GT(Count(outer), Count(inner));
}

// The white amount, its top centre at (30, 19) in bold 16 px, fills about (6, 21) to
// (54, 37): there the barrel must be dark and even.
TEST(Bank, TheAmountAreaIsDarkEnoughForWhiteText) {
    for (int scale = 1; scale <= 2; ++scale) {
        const QImage barrel = Picture(1002, scale);
        ASSERT_FALSE(barrel.isNull());
        int lightest = 0;
        for (int y = 21 * scale; y < 37 * scale; ++y) {
            for (int x = 6 * scale; x < 54 * scale; ++x) {
                const QColor c = barrel.pixelColor(x, y);
                EXPECT_EQ(c.alpha(), 255) << x << "," << y;
                lightest = std::max(lightest, c.lightness());
            }
        }
        EXPECT_LT(lightest, 110) << "at " << scale << "x";
    }
}

struct Rows {
    unsigned shape;
    int top, bottom;
};

// The coin turns about its horizontal axis: each frame is an ellipse of the full width.
TEST(Coin, EachFrameIsAnEllipseOfFullWidth) {
    const Rows frames[] = {{144, 0, 16}, {145, 3, 14}, {146, 4, 12}, {147, 6, 9}};
    for (const Rows& f : frames) {
        const std::optional<Shape> shape = LoadShape(f.shape);
        ASSERT_TRUE(shape.has_value()) << f.shape;
        EXPECT_EQ(shape->bounds.left, 0) << f.shape;
        EXPECT_EQ(shape->bounds.right, 16) << f.shape;
        EXPECT_EQ(shape->bounds.top, f.top) << f.shape;
        EXPECT_EQ(shape->bounds.bottom, f.bottom) << f.shape;
        const Mask mask = *Covered(*shape, 16, 16);
        int previous = 0;
        for (int y = f.top; y < (f.top + f.bottom + 1) / 2; ++y) {
            const auto& row = mask[y];
            const int width = int(std::count(row.begin(), row.end(), true));
            const int left = int(std::find(row.begin(), row.end(), true) - row.begin());
            EXPECT_EQ(left * 2 + width, 16) << f.shape << " row " << y << ": not centred";
            EXPECT_GE(width, previous) << f.shape << " row " << y;
            EXPECT_EQ(mask[y], mask[f.top + f.bottom - 1 - y]) << f.shape << " row " << y;
            previous = width;
        }
    }
}

// Mean difference of all channels between column (or row) a and b, 0 .. 255.
double Difference(const QImage& image, int a, int b, bool columns) {
    const int length = columns ? image.height() : image.width();
    double sum = 0;
    for (int i = 0; i < length; ++i) {
        const QRgb p = columns ? image.pixel(a, i) : image.pixel(i, a);
        const QRgb q = columns ? image.pixel(b, i) : image.pixel(i, b);
        sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
               std::abs(qBlue(p) - qBlue(q));
    }
    return sum / (3.0 * length);
}

// Where a tile meets the next, the step from its last column to its first is no harsher than
// the largest step between neighbouring columns inside it (a joint or a thread in the
// pattern may lie on the edge); the same for rows. 1 or less: no seam.
double SeamRatio(const QImage& tile, bool columns) {
    const int n = columns ? tile.width() : tile.height();
    double inside = 0.5;
    for (int i = 0; i + 1 < n; ++i) {
        inside = std::max(inside, Difference(tile, i, i + 1, columns));
    }
    return Difference(tile, n - 1, 0, columns) / inside;
}

class Pattern : public testing::TestWithParam<unsigned> {};

TEST_P(Pattern, IsAnOpaqueTileThatJoinsItselfOnEverySide) {
    const QImage oneX = Picture(GetParam(), 1);
    const QImage twoX = Picture(GetParam(), 2);
    ASSERT_FALSE(oneX.isNull());
    ASSERT_FALSE(twoX.isNull());
    EXPECT_GE(oneX.width(), 8);
    EXPECT_GE(oneX.height(), 8);
    EXPECT_EQ(twoX.size(), oneX.size() * 2);
    EXPECT_TRUE(TarvelResources().Find(ResourceType::Region, GetParam()).empty());
    for (const QImage& tile : {oneX, twoX}) {
        for (int y = 0; y < tile.height(); ++y) {
            for (int x = 0; x < tile.width(); ++x) {
                ASSERT_EQ(qAlpha(tile.pixel(x, y)), 255) << x << "," << y;
            }
        }
        EXPECT_LE(SeamRatio(tile, true), 1.0) << "left and right edges, " << tile.width();
        EXPECT_LE(SeamRatio(tile, false), 1.0) << "top and bottom edges, " << tile.width();
    }
}

INSTANTIATE_TEST_SUITE_P(ClothsAndBackgrounds, Pattern,
                         testing::Values(4201u, 4202u, 4203u, 1009u, 155u, 156u, 252u, 253u, 254u),
                         [](const auto& info) { return std::to_string(info.param); });

// A piece of a tile does not repeat: the check above sees its seams.
TEST(Pattern, ASeamIsSeen) {
    for (unsigned id : {1009u, 4201u, 253u}) {
        const QImage tile = Picture(id, 1);
        ASSERT_FALSE(tile.isNull());
        const QImage piece = tile.copy(0, 0, tile.width() * 5 / 7, tile.height() * 5 / 7);
        EXPECT_GT(SeamRatio(piece, true), 1.3) << id;
        EXPECT_GT(SeamRatio(piece, false), 1.3) << id;
    }
}

TEST(Button, IsAGreenButtonLetteredInWhite) {
    for (int scale = 1; scale <= 2; ++scale) {
        const QImage button = Picture(1014, scale);
        ASSERT_FALSE(button.isNull());
        EXPECT_EQ(button.size(), QSize(70, 25) * scale);
        int green = 0, white = 0, opaque = 0;
        for (int y = 0; y < button.height(); ++y) {
            for (int x = 0; x < button.width(); ++x) {
                const QColor c = button.pixelColor(x, y);
                opaque += c.alpha() == 255;
                green += c.alpha() == 255 && c.green() > c.red() + 40 && c.green() > c.blue() + 40;
                white += c.alpha() == 255 && c.red() > 235 && c.green() > 235 && c.blue() > 235;
            }
        }
        EXPECT_GT(opaque, button.width() * button.height() * 9 / 10);
        EXPECT_GT(green, opaque * 6 / 10);
        EXPECT_GT(white, opaque / 30) << "the lettering";
    }
}

// The table's icon, and the program's window icon, which is the same drawing; the network
// program's differs from it.
TEST(Icon, BothExistAtBothScales) {
    for (int scale = 1; scale <= 2; ++scale) {
        const QImage table = Picture(1012, scale, ResourceType::Icon);
        EXPECT_EQ(table.size(), QSize(32, 32) * scale);
        EXPECT_EQ(Picture(173, scale, ResourceType::Icon), table) << "at " << scale << "x";
        const QImage network = Picture(134, scale, ResourceType::Icon);
        EXPECT_EQ(network.size(), table.size());
        EXPECT_NE(network, table);
    }
}

// The programs' toolbar strips: Velkor's six cells of 85 x 15 and Marlink's seven of 87 x 15,
// each lettered in black on nothing (the toolbar's face shows through), no text reaching a
// cell's border and so the next cell.
TEST(ToolbarTexts, EachCellShowsBlackTextClearOfItsBorders) {
    struct Strip {
        unsigned id;
        int kCellWidth, kCells;
    };
    for (const auto& [id, kCellWidth, kCells] : {Strip{128, 85, 6}, Strip{129, 87, 7}})
        for (int scale = 1; scale <= 2; ++scale) {
            SCOPED_TRACE(id);
            const QImage strip = Picture(id, scale);
            ASSERT_EQ(strip.size(), QSize(kCellWidth * kCells, 15) * scale);
            for (int cell = 0; cell < kCells; ++cell) {
                const int left = cell * kCellWidth * scale;
                const int right = left + kCellWidth * scale - 1;
                int dark = 0;
                for (int y = 0; y < strip.height(); ++y) {
                    EXPECT_EQ(qAlpha(strip.pixel(left, y)), 0) << "cell " << cell << " row " << y;
                    EXPECT_EQ(qAlpha(strip.pixel(right, y)), 0) << "cell " << cell << " row " << y;
                    for (int x = left; x <= right; ++x) {
                        const QColor c = strip.pixelColor(x, y);
                        if (c.alpha() > 0) {
                            EXPECT_LT(std::max({c.red(), c.green(), c.blue()}), 60)
                                << x << "," << y;
                        }
                        dark += c.alpha() >= 128;
                    }
                }
                EXPECT_GT(dark, 20 * scale * scale) << "cell " << cell << " at " << scale << "x";
            }
        }
}

} // namespace
