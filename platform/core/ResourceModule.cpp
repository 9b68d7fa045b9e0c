// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/ResourceModule.h"

namespace platform {

ResourceModule::Bytes ResourceModule::Find(ResourceType type, unsigned id, int scale) const {
    return lookup_ ? lookup_(type, id, scale) : Bytes{};
}

} // namespace platform
