// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/artwork/sounds/Burst.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace soundart {

namespace {

constexpr double kBurstFadeSeconds = 0.010;

// xorshift32: fixed arithmetic, so the noise does not depend on the standard library.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed == 0 ? 1 : seed) {}
    double Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_ / 2147483647.5 - 1.0;
    }

private:
    std::uint32_t state_;
};

// A one-pole low-pass filter; two in a row fall off at 12 dB an octave.
class LowPass {
public:
    LowPass(double cutoff, int sampleRate)
        : k_(1.0 - std::exp(-2.0 * std::numbers::pi * cutoff / sampleRate)) {}
    double Next(double x) { return y_ += k_ * (x - y_); }

private:
    double k_;
    double y_ = 0;
};

class BandPass {
public:
    BandPass(double low, double high, int rate)
        : lowA_(low, rate), lowB_(low, rate), highA_(high, rate), highB_(high, rate) {}
    double Next(double x) {
        const double band = highB_.Next(highA_.Next(x));
        const double once = band - lowA_.Next(band);
        return once - lowB_.Next(once);
    }

private:
    LowPass lowA_, lowB_, highA_, highB_;
};

double Envelope(const Burst& burst, double t) {
    return t < burst.attack ? t / burst.attack : std::exp(-(t - burst.attack) / burst.decay);
}

// Scales the loudest sample to `peak` and fades the end to exact silence.
void Finish(std::vector<double>& samples, double peak, int sampleRate) {
    double loudest = 0;
    for (double s : samples) {
        loudest = std::max(loudest, std::abs(s));
    }
    const double gain = loudest > 0 ? peak / loudest : 0;
    const std::size_t fade = std::min(samples.size(), std::size_t(kBurstFadeSeconds * sampleRate));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const std::size_t left = samples.size() - 1 - i;
        const double f = left < fade
                             ? 0.5 - 0.5 * std::cos(std::numbers::pi * double(left) / double(fade))
                             : 1.0;
        samples[i] *= gain * f;
    }
}

} // namespace

std::vector<double> Synthesise(const Burst& burst, int sampleRate) {
    Noise noise(burst.seed);
    BandPass band(burst.lowCut, burst.highCut, sampleRate);
    std::vector<double> samples(std::size_t(burst.length * sampleRate));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double t = double(i) / sampleRate;
        const double tone = burst.toneLevel * std::exp(-t / burst.toneDecay) *
                            std::sin(2.0 * std::numbers::pi * burst.toneHz * t);
        samples[i] = Envelope(burst, t) * band.Next(noise.Next()) + tone;
    }
    Finish(samples, burst.peak, sampleRate);
    return samples;
}

} // namespace soundart
