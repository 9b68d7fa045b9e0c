// SPDX-License-Identifier: GPL-3.0-or-later
// The model-only build keeps its settings in memory: a program run starts with none.
#include "platform/headless/MemoryRegistryKey.h"

namespace platform {

std::unique_ptr<RegistryKey> RegistryKey::Open(std::string_view path) {
    return MemoryRegistryKey::Open(path);
}

} // namespace platform
