// SPDX-License-Identifier: GPL-3.0-or-later
// The model-only build opens its keys in memory.
#include "tests/tarvel/dialogs/RegistryContract.h"

namespace {

INSTANTIATE_TEST_SUITE_P(Headless, RegistryContractTest,
                         ::testing::Values(RegistryBackend{"Open", platform::RegistryKey::Open}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
