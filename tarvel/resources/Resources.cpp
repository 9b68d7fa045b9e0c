// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvel/resources/Resources.h"

#include "tarvel/resources/EmbeddedResource.h"

#include <algorithm>
#include <span>

namespace {

platform::ResourceModule::Bytes Find(platform::ResourceType type, unsigned id, int scale) {
    const std::span table(tarvel::embeddedResources, tarvel::embeddedResourceCount);
    const auto found = std::find_if(table.begin(), table.end(), [&](const auto& r) {
        return r.type == type && r.id == id && r.scale == scale;
    });
    return found == table.end() ? platform::ResourceModule::Bytes{}
                                : platform::ResourceModule::Bytes{found->bytes, found->size};
}

} // namespace

const platform::ResourceModule& TarvelResources() {
    static const platform::ResourceModule module(Find, true);
    return module;
}
