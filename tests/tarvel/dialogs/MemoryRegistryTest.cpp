// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/headless/MemoryRegistryKey.h"
#include "tests/tarvel/dialogs/RegistryContract.h"

namespace {

std::unique_ptr<platform::RegistryKey> OpenMemory(std::string_view path) {
    return platform::MemoryRegistryKey::Open(path);
}

INSTANTIATE_TEST_SUITE_P(Memory, RegistryContractTest,
                         ::testing::Values(RegistryBackend{"Memory", OpenMemory}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
