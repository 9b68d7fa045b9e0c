// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvel/resources/Resources.h"

#include "tests/tarvel/resources/Pcm.h"

#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <span>
#include <string>

namespace {

using platform::ResourceType;
using Bytes = std::span<const std::uint8_t>;

Pcm Sound(unsigned id) {
    const std::optional<Pcm> pcm = ReadPcm(TarvelResources().Find(ResourceType::Wave, id));
    return pcm.value_or(Pcm{});
}

struct SoundCase {
    unsigned id;
    double shortestMs;
    double longestMs;
};

void PrintTo(const SoundCase& c, std::ostream* out) {
    *out << "wave " << c.id << ", " << c.shortestMs << " to " << c.longestMs << " ms";
}

class CardSound : public testing::TestWithParam<SoundCase> {};

TEST_P(CardSound, IsShortAudibleUnclippedMonoPcmThatEndsInSilence) {
    const SoundCase& c = GetParam();
    const Bytes bytes = TarvelResources().Find(ResourceType::Wave, c.id);
    ASSERT_FALSE(bytes.empty());
    const std::optional<Pcm> pcm = ReadPcm(bytes);
    ASSERT_TRUE(pcm.has_value()) << "not a well-formed PCM WAVE file";
    EXPECT_EQ(pcm->channels, 1);
    EXPECT_EQ(pcm->bits, 16);
    EXPECT_TRUE(pcm->rate == 22050 || pcm->rate == 44100) << pcm->rate;
    ASSERT_FALSE(pcm->samples.empty());
    EXPECT_GE(pcm->Milliseconds(), c.shortestMs);
    EXPECT_LE(pcm->Milliseconds(), c.longestMs);
    // Full scale is 32767: heard, well below the point where it would clip.
    EXPECT_GT(pcm->Peak(), 3277);
    EXPECT_LT(pcm->Peak(), 29491);
    EXPECT_GT(pcm->Rms(), 328.0);
    // No click where the sound starts or stops.
    EXPECT_LT(std::abs(pcm->samples.front()), 328);
    EXPECT_LT(std::abs(pcm->samples.back()), 328);
}

INSTANTIATE_TEST_SUITE_P(Resources, CardSound,
                         testing::Values(SoundCase{kSoundCardLaid, 80, 120},
                                         SoundCase{kSoundCardBack, 50, 80},
                                         SoundCase{kSoundCoinLanding, 120, 250}),
                         [](const auto& info) { return "Wave" + std::to_string(info.param.id); });

TEST(CardSounds, TheReturnIsLighterAndShorterThanTheLaying) {
    const Pcm laid = Sound(kSoundCardLaid);
    const Pcm back = Sound(kSoundCardBack);
    ASSERT_FALSE(laid.samples.empty());
    ASSERT_FALSE(back.samples.empty());
    EXPECT_LT(back.Milliseconds(), laid.Milliseconds());
    EXPECT_LT(back.Peak(), laid.Peak());
    EXPECT_LT(back.Rms(), laid.Rms());
}

struct Missing {
    ResourceType type;
    unsigned id;
    int scale;
};

TEST(TarvelResources, WhatTheLibraryDoesNotCarryIsEmpty) {
    const Missing cases[] = {
        {ResourceType::Wave, 0, 1},
        {ResourceType::Wave, 1, 1},
        {ResourceType::Wave, 1059, 1},
        {ResourceType::Wave, kSoundCardLaid, 2},
        {ResourceType::Wave, kSoundCardLaid, 0},
        {ResourceType::Bitmap, kSoundCardLaid, 1},
        {ResourceType::Region, kSoundCardBack, 1},
        {ResourceType::Icon, kSoundCardBack, 1},
    };
    for (const Missing& m : cases) {
        const Bytes bytes = TarvelResources().Find(m.type, m.id, m.scale);
        EXPECT_TRUE(bytes.empty()) << int(m.type) << " " << m.id << " @" << m.scale;
        EXPECT_EQ(bytes.data(), nullptr);
    }
}

} // namespace
