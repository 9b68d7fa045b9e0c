// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// Smooth value noise that repeats itself, so that a tile made from it joins its neighbours.
namespace tableart {

class TileNoise {
public:
    explicit TileNoise(std::uint32_t seed) : seed_(seed) {}

    // 0 .. 1 at (u, v), in tiles: a lattice of `across` x `down` cells over one tile,
    // repeating every tile.
    double At(double u, double v, int across, int down) const;

    // Octaves of `At` from `cells` x `cells` upwards, each twice as fine and half as strong;
    // 0 .. 1. `stretch` makes the cells that many times finer downwards than across, for
    // grain that runs along u.
    double Fractal(double u, double v, int cells, int octaves, int stretch = 1) const;

private:
    double Lattice(int x, int y, int across, int down) const;

    std::uint32_t seed_;
};

// A fixed pseudo-random number 0 .. 1 for a few integers, the same on every machine.
double Hash01(std::uint32_t a, std::uint32_t b, std::uint32_t c);

} // namespace tableart
