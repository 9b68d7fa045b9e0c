// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/core/RegistryKey.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <string_view>

// The registry functions must behave the same over every store that backs them; each store's
// test binary instantiates RegistryContractTest with its way of opening a key.
struct RegistryBackend {
    const char* name;
    std::unique_ptr<platform::RegistryKey> (*open)(std::string_view path);
};

inline std::string PrintToString(const RegistryBackend& backend) {
    return backend.name;
}

class RegistryContractTest : public ::testing::TestWithParam<RegistryBackend> {
protected:
    void SetUp() override;

    std::unique_ptr<platform::RegistryKey> Open(const std::string& path) const {
        return GetParam().open(path);
    }
    // Closes the key and opens it again, as the programs do between reading and writing.
    void Reopen();
    platform::HKEY key() const { return key_.get(); }

    std::string path_; // a key of this test's own
    std::unique_ptr<platform::RegistryKey> key_;
};

// The key path of the running test: every test starts with an empty key.
std::string TestKeyPath(std::string_view suffix = "");
