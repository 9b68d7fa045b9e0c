// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/artwork/table/Patterns.h"

#include "tarvel/resources/ResourceIds.h"
#include "tools/artwork/table/Noise.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace tableart {

namespace {

constexpr double kTau = 2 * std::numbers::pi;

struct Rgb {
    double r, g, b;
};

Rgb Mix(const Rgb& a, const Rgb& b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb Times(const Rgb& c, double k) {
    return {c.r * k, c.g * k, c.b * k};
}

double Frac(double x) {
    return x - std::floor(x);
}

// A value that is 1 on a line and falls to 0 `width` away from it; d is the distance.
double Line(double d, double width) {
    return std::clamp(1.0 - std::abs(d) / width, 0.0, 1.0);
}

// Each pattern is a colour for every point (u, v) of the tile, both 0 .. 1, with `pixel` the
// size of one pixel in tile units; it repeats with period 1 in u and v.
using Shade = Rgb (*)(double u, double v, double pixel);

// Felt and baize: a colour with fine fibres of light and shade.
Rgb Felt(const Rgb& base, double u, double v, std::uint32_t seed, int cells, double depth) {
    const TileNoise noise(seed);
    const double coarse = noise.Fractal(u, v, 4, 2) - 0.5;
    const double fibre = noise.Fractal(u, v, cells, 3) - 0.5;
    return Times(base, 1.0 + depth * (0.5 * coarse + fibre));
}

Rgb GreenBaize(double u, double v, double) {
    const Rgb felt = Felt({40, 112, 60}, u, v, 4201, 16, 0.28);
    // A faint diagonal twill.
    const double twill = std::sin(kTau * 32 * (u + v));
    return Times(felt, 1.0 + 0.025 * twill);
}

Rgb BurgundyCloth(double u, double v, double) {
    const Rgb felt = Felt({128, 26, 42}, u, v, 4202, 16, 0.22);
    // Woven threads: over and under, 16 each way on a tile.
    const double warp = 0.5 + 0.5 * std::cos(kTau * 16 * u);
    const double weft = 0.5 + 0.5 * std::cos(kTau * 16 * v);
    const bool over = (int(std::floor(16 * u)) + int(std::floor(16 * v))) % 2 == 0;
    return Times(felt, 0.9 + 0.14 * (over ? warp : weft));
}

Rgb BlueFelt(double u, double v, double) {
    return Felt({34, 66, 132}, u, v, 4203, 32, 0.3);
}

Rgb TableGreen(double u, double v, double) {
    const Rgb felt = Felt({26, 86, 48}, u, v, 1009, 32, 0.25);
    return Times(felt, 1.0 + 0.04 * (TileNoise(1010).Fractal(u, v, 2, 2) - 0.5));
}

// Walnut boards across the tile, four to a tile, each with its own grain and a butt joint.
Rgb Walnut(double u, double v, double pixel) {
    constexpr int kBoards = 4;
    const int board = int(std::floor(v * kBoards));
    const double across = Frac(v * kBoards);
    const double joint = Hash01(155, unsigned(board), 1);
    const double along = Frac(u - joint);
    const TileNoise noise(155);
    // Grain lines run along the board and wander slowly; fine streaks run with them.
    const double wander = noise.Fractal(u, v, 2, 3, 4);
    const double phase = 5 * across + 2.2 * wander + Hash01(155, unsigned(board), 3);
    const double grain = 0.5 + 0.5 * std::sin(kTau * phase);
    const double streaks = noise.Fractal(u, v, 4, 2, 24) - 0.5;
    const Rgb light{126, 80, 44}, dark{72, 42, 22};
    Rgb wood = Mix(light, dark, std::pow(grain, 2.5));
    wood = Times(wood, 0.9 + 0.18 * Hash01(155, unsigned(board), 2) + 0.22 * streaks);
    const double seam =
        std::max(Line(across / kBoards, pixel * 1.2), Line((1 - across) / kBoards, pixel * 1.2));
    const double butt = std::max(Line(along, pixel * 1.2), Line(1 - along, pixel * 1.2));
    return Times(wood, 1.0 - 0.55 * std::max(seam, butt));
}

// Oak parquet in a basket weave: squares of four strips, turned a quarter in turn.
Rgb Parquet(double u, double v, double pixel) {
    constexpr int kSquares = 4;
    constexpr int kStrips = 4;
    const int sx = int(std::floor(u * kSquares)), sy = int(std::floor(v * kSquares));
    const bool turned = (sx + sy) % 2 != 0;
    const double x = Frac(u * kSquares), y = Frac(v * kSquares);
    const double across = turned ? y : x; // across the strips
    const double along = turned ? x : y;
    const int strip = int(std::floor(across * kStrips));
    const double inStrip = Frac(across * kStrips);
    const unsigned key = unsigned(sx * 31 + sy * 7 + strip);
    const TileNoise noise(156);
    const double grain =
        0.5 + 0.5 * std::sin(kTau * (5 * inStrip + 1.5 * along) + 6 * Hash01(156, key, 3) +
                             3 * noise.Fractal(u, v, 8, 2));
    const Rgb light{150, 104, 58}, dark{108, 68, 34};
    Rgb oak = Mix(light, dark, grain * 0.7);
    oak = Times(oak, 0.88 + 0.24 * Hash01(156, key, 4));
    const double stripWidth = 1.0 / (kSquares * kStrips);
    const double gap = std::max({Line(inStrip * stripWidth, pixel), Line(x / kSquares, pixel),
                                 Line((1 - x) / kSquares, pixel), Line(y / kSquares, pixel),
                                 Line((1 - y) / kSquares, pixel)});
    return Times(oak, 1.0 - 0.5 * gap);
}

// Dark slate slabs with grey mottling, four to a tile, set in narrow dark joints.
Rgb Slate(double u, double v, double pixel) {
    constexpr int kSlabs = 2;
    const int sx = int(std::floor(u * kSlabs)), sy = int(std::floor(v * kSlabs));
    const double x = Frac(u * kSlabs), y = Frac(v * kSlabs);
    const TileNoise noise(252);
    const double mottle = noise.Fractal(u, v, 8, 5);
    const Rgb base = Mix({46, 52, 58}, {78, 84, 92}, mottle);
    const double slab = 0.9 + 0.2 * Hash01(252, unsigned(sx * 5 + sy), 5);
    const double joint =
        std::max({Line(x / kSlabs, pixel * 1.5), Line((1 - x) / kSlabs, pixel * 1.5),
                  Line(y / kSlabs, pixel * 1.5), Line((1 - y) / kSlabs, pixel * 1.5)});
    return Mix(Times(base, slab), {22, 24, 28}, joint);
}

// Dark green marble with pale veins: soft wide ones and thin sharp ones.
Rgb Marble(double u, double v, double) {
    const TileNoise noise(253);
    const double turbulence = noise.Fractal(u, v, 2, 6);
    const double wave = std::sin(kTau * (u + v + 1.2 * turbulence));
    const double cross = std::sin(kTau * (2 * u - v + 1.6 * noise.Fractal(u, v, 3, 5)));
    const double soft = std::pow(1.0 - std::abs(wave), 5);
    const double sharp = std::pow(1.0 - std::abs(cross), 40);
    const Rgb stone = Mix({16, 56, 44}, {36, 96, 74}, noise.Fractal(u, v, 4, 4));
    return Mix(stone, {190, 216, 200}, std::min(1.0, 0.45 * soft + 0.6 * sharp));
}

// Navy damask: a lattice of lozenges, a small flower at each crossing.
Rgb Damask(double u, double v, double pixel) {
    constexpr int kRepeats = 4;
    const double a = Frac(kRepeats * (u + v)), b = Frac(kRepeats * (u - v) + 8);
    const double lattice =
        std::max(Line(a - 0.5, pixel * kRepeats * 1.6), Line(b - 0.5, pixel * kRepeats * 1.6));
    // A quatrefoil in the middle of every lozenge: four round petals about a point.
    const double cx = Frac(kRepeats * u) - 0.5, cy = Frac(kRepeats * v) - 0.5;
    double flower = std::clamp((0.05 - std::hypot(cx, cy)) / (pixel * kRepeats), 0.0, 1.0);
    for (const auto& [px, py] : {std::pair{0.09, 0.0}, {-0.09, 0.0}, {0.0, 0.09}, {0.0, -0.09}}) {
        const double d = std::hypot(cx - px, cy - py);
        flower = std::max(flower, std::clamp((0.065 - d) / (pixel * kRepeats), 0.0, 1.0));
    }
    const Rgb ground = Times({26, 38, 82}, 0.94 + 0.12 * TileNoise(254).Fractal(u, v, 32, 2));
    return Mix(Mix(ground, {44, 62, 122}, lattice), {150, 136, 84}, flower * 0.8);
}

struct Entry {
    PatternArt art;
    Shade shade;
};

const Entry kEntries[] = {
    {{kClothGreen, "green baize", 64}, GreenBaize},
    {{kClothBurgundy, "burgundy cloth", 64}, BurgundyCloth},
    {{kClothBlue, "blue felt", 64}, BlueFelt},
    {{kBackgrounds[0], "table green", 128}, TableGreen},
    {{kBackgrounds[1], "walnut boards", 128}, Walnut},
    {{kBackgrounds[2], "oak parquet", 128}, Parquet},
    {{kBackgrounds[3], "slate", 128}, Slate},
    {{kBackgrounds[4], "green marble", 128}, Marble},
    {{kBackgrounds[5], "navy damask", 128}, Damask},
};

int Channel(double c) {
    return std::clamp(int(std::lround(c)), 0, 255);
}

} // namespace

std::vector<PatternArt> Patterns() {
    std::vector<PatternArt> arts;
    for (const Entry& entry : kEntries) {
        arts.push_back(entry.art);
    }
    return arts;
}

QImage DrawPattern(const PatternArt& pattern, int scale) {
    const auto entry = std::find_if(std::begin(kEntries), std::end(kEntries),
                                    [&](const Entry& e) { return e.art.id == pattern.id; });
    const int side = pattern.size * scale;
    QImage image(side, side, QImage::Format_RGB32);
    const double pixel = 1.0 / side;
    for (int y = 0; y < side; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < side; ++x) {
            const Rgb c = entry->shade((x + 0.5) * pixel, (y + 0.5) * pixel, pixel);
            line[x] = qRgb(Channel(c.r), Channel(c.g), Channel(c.b));
        }
    }
    return image;
}

} // namespace tableart
