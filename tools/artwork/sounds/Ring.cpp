// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/artwork/sounds/Ring.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace soundart {

namespace {

constexpr double kRingFadeSeconds = 0.010;

// xorshift32, as for the bursts: fixed arithmetic, the same noise everywhere.
double NextNoise(std::uint32_t& state) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state / 2147483647.5 - 1.0;
}

// A raised cosine from 0 to 1 over `seconds`, so that the sound starts without a click.
double Rise(double t, double seconds) {
    return t >= seconds ? 1.0 : 0.5 - 0.5 * std::cos(std::numbers::pi * t / seconds);
}

} // namespace

std::vector<double> Synthesise(const Ring& ring, int sampleRate) {
    std::uint32_t state = ring.seed == 0 ? 1 : ring.seed;
    std::vector<double> samples(std::size_t(ring.length * sampleRate));
    const std::size_t fade = std::min(samples.size(), std::size_t(kRingFadeSeconds * sampleRate));
    double loudest = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double t = double(i) / sampleRate;
        double s = ring.tickLevel * std::exp(-t / ring.tickDecay) * NextNoise(state);
        for (const Partial& p : ring.partials) {
            s += p.level * std::exp(-t / p.decay) * std::sin(2 * std::numbers::pi * p.hz * t);
        }
        const std::size_t left = samples.size() - 1 - i;
        samples[i] =
            s * Rise(t, ring.attack) * (left < fade ? Rise(double(left), double(fade)) : 1.0);
        loudest = std::max(loudest, std::abs(samples[i]));
    }
    for (double& s : samples) {
        s *= loudest > 0 ? ring.peak / loudest : 0;
    }
    return samples;
}

} // namespace soundart
