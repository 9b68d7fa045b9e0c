// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

namespace soundart {

// A short percussive sound: a band of noise that rises at once and dies away, with an
// optional decaying tone under it for the body of whatever was struck.
struct Burst {
    double length;    // seconds, the last 10 ms fading to silence
    double attack;    // seconds from silence to the loudest point
    double decay;     // seconds for the noise to fall to 1/e
    double lowCut;    // Hz: the band the noise is filtered to
    double highCut;   // Hz
    double toneHz;    // 0 for no tone
    double toneLevel; // of the noise's level
    double toneDecay; // seconds for the tone to fall to 1/e
    double peak;      // the loudest sample, of full scale
    std::uint32_t seed;
};

// The samples, -1 .. 1, at `sampleRate`; the same for the same burst on every machine.
std::vector<double> Synthesise(const Burst& burst, int sampleRate);

} // namespace soundart
