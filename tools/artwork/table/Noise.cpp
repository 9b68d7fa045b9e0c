// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/artwork/table/Noise.h"

#include <cmath>

namespace tableart {

namespace {

// The finaliser of MurmurHash3: every input bit reaches every output bit.
std::uint32_t Mix(std::uint32_t h) {
    h ^= h >> 16;
    h *= 0x85ebca6bu;
    h ^= h >> 13;
    h *= 0xc2b2ae35u;
    h ^= h >> 16;
    return h;
}

double Smooth(double t) {
    return t * t * t * (t * (t * 6 - 15) + 10);
}

int Wrap(int i, int n) {
    return ((i % n) + n) % n;
}

} // namespace

double Hash01(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    return Mix(a * 0x9e3779b9u ^ Mix(b * 0x7f4a7c15u ^ Mix(c + 0x632be5abu))) / 4294967296.0;
}

double TileNoise::Lattice(int x, int y, int across, int down) const {
    return Hash01(std::uint32_t(Wrap(x, across)), std::uint32_t(Wrap(y, down)),
                  seed_ ^ std::uint32_t(across * 8191 + down) * 0x2545f491u);
}

double TileNoise::At(double u, double v, int across, int down) const {
    const double x = u * across, y = v * down;
    const double fx = std::floor(x), fy = std::floor(y);
    const int ix = int(fx), iy = int(fy);
    const double tx = Smooth(x - fx), ty = Smooth(y - fy);
    auto at = [&](int dx, int dy) { return Lattice(ix + dx, iy + dy, across, down); };
    const double top = at(0, 0) * (1 - tx) + at(1, 0) * tx;
    const double bottom = at(0, 1) * (1 - tx) + at(1, 1) * tx;
    return top * (1 - ty) + bottom * ty;
}

double TileNoise::Fractal(double u, double v, int cells, int octaves, int stretch) const {
    double sum = 0, weight = 1, total = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += weight * At(u, v, cells << i, (cells << i) * stretch);
        total += weight;
        weight /= 2;
    }
    return sum / total;
}

} // namespace tableart
