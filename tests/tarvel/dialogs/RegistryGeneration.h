// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/core/RegistryKey.h"

#include <cstdint>
#include <string>
#include <vector>

// One save of a key's settings, every value marked with the same generation, so that a file
// that mixes two saves, or holds part of one, is seen.
constexpr int kGenerationTexts = 40;

// Built by appending: GCC 12 at -O3 takes "g" + std::string for an overlapping copy and warns.
inline std::string GenerationText(std::uint32_t generation, int index) {
    std::string text = "g";
    text += std::to_string(generation);
    text += '-';
    text += std::to_string(index);
    text += '-';
    return text.append(100, 'x');
}

inline std::vector<std::uint8_t> GenerationBytes(std::uint32_t generation) {
    return std::vector<std::uint8_t>(256, static_cast<std::uint8_t>(generation));
}

inline bool WriteGeneration(platform::RegistryKey* key, std::uint32_t generation) {
    bool ok =
        key->Write("Generation", generation) && key->Write("Bytes", GenerationBytes(generation));
    for (int i = 0; i < kGenerationTexts; ++i)
        ok = ok && key->Write("name" + std::to_string(i), GenerationText(generation, i));
    return ok;
}
