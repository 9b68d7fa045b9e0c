// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/core/ResourceModule.h"

#include <cstddef>
#include <cstdint>

namespace tarvel {

// One entry of the resource table that tools/artwork generates into the library.
struct EmbeddedResource {
    platform::ResourceType type;
    unsigned id;
    int scale;
    const std::uint8_t* bytes;
    std::size_t size;
};

extern const EmbeddedResource embeddedResources[];
extern const std::size_t embeddedResourceCount;

} // namespace tarvel
