// SPDX-License-Identifier: GPL-3.0-or-later
// Synthesises the table library's sounds.
// Usage: soundart <folder>
// Writes one WAVE file per sound and `manifest`, the list that resembed embeds.

#include "tarvel/resources/Resources.h"
#include "tools/artwork/sounds/Burst.h"
#include "tools/artwork/sounds/Ring.h"
#include "tools/artwork/sounds/Wave.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

constexpr int kSampleRate = 22050;

// A sound's id, its file, and how it is made: a Burst or a Ring.
template <typename Making> struct Sound {
    unsigned id;
    const char* file;
    Making making;
};

constexpr Sound<soundart::Burst> kSounds[] = {
    // A card on the cloth: a soft slap of low and middle noise over a short knock of the table.
    {kSoundCardLaid,
     "card_laid.wav",
     {.length = 0.100,
      .attack = 0.0010,
      .decay = 0.017,
      .lowCut = 250,
      .highCut = 3200,
      .toneHz = 180,
      .toneLevel = 0.25,
      .toneDecay = 0.014,
      .peak = 0.5,
      .seed = 1057}},
    // A card settling back after a shake: a lighter, shorter and higher tick.
    {kSoundCardBack,
     "card_back.wav",
     {.length = 0.060,
      .attack = 0.0005,
      .decay = 0.010,
      .lowCut = 1500,
      .highCut = 6000,
      .toneHz = 2300,
      .toneLevel = 0.15,
      .toneDecay = 0.006,
      .peak = 0.3,
      .seed = 1058}},
};

// The coin landing on the bank: a bright clink of three partials that die away fast, the
// higher ones faster, over the tick of the strike.
constexpr Sound<soundart::Ring> kRings[] = {
    {kSoundCoinLanding,
     "coin_landing.wav",
     {.length = 0.180,
      .attack = 0.0006,
      .partials = {{{3150, 1.0, 0.045}, {5340, 0.55, 0.028}, {8210, 0.3, 0.016}}},
      .tickLevel = 0.35,
      .tickDecay = 0.002,
      .peak = 0.45,
      .seed = 1056}},
};

bool Write(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    out.close();
    return bool(out);
}

bool Fail(const char* what, const std::filesystem::path& path) {
    std::fprintf(stderr, "soundart: %s %s\n", what, path.c_str());
    return false;
}

template <typename Making, std::size_t N>
bool WriteSounds(const std::filesystem::path& folder, std::ofstream& manifest,
                 const Sound<Making> (&sounds)[N]) {
    for (const Sound<Making>& sound : sounds) {
        const auto samples = soundart::Synthesise(sound.making, kSampleRate);
        if (!Write(folder / sound.file, soundart::EncodeWave(samples, kSampleRate))) {
            return Fail("cannot write", folder / sound.file);
        }
        manifest << "Wave " << sound.id << " 1 " << sound.file << '\n';
    }
    return true;
}

bool Generate(const std::filesystem::path& folder) {
    std::ofstream manifest(folder / "manifest", std::ios::trunc);
    if (!WriteSounds(folder, manifest, kSounds) || !WriteSounds(folder, manifest, kRings)) {
        return false;
    }
    manifest.close();
    return manifest ? true : Fail("cannot write", folder / "manifest");
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: soundart <folder>\n");
        return 2;
    }
    std::error_code error;
    std::filesystem::create_directories(argv[1], error);
    if (error) {
        Fail("cannot create", argv[1]);
        return 1;
    }
    return Generate(argv[1]) ? 0 : 1;
}
