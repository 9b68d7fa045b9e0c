// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace soundart {

// A piece of metal struck once: a few partials, not quite in tune with each other as on a
// real coin, each dying away at its own rate, over a short tick of noise from the strike.
struct Partial {
    double hz;
    double level; // of the loudest partial's
    double decay; // seconds to fall to 1/e
};

struct Ring {
    double length; // seconds, the last 10 ms fading to silence
    double attack; // seconds from silence to the loudest point
    std::array<Partial, 3> partials;
    double tickLevel; // of the partials' level
    double tickDecay; // seconds
    double peak;      // the loudest sample, of full scale
    std::uint32_t seed;
};

// The samples, -1 .. 1, at `sampleRate`; the same for the same ring on every machine.
std::vector<double> Synthesise(const Ring& ring, int sampleRate);

} // namespace soundart
