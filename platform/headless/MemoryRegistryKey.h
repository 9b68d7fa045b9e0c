// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/core/RegistryKey.h"

#include <map>
#include <memory>
#include <string>

namespace platform {

// The settings of the model-only build: one map of values per key path, shared by the whole
// process and gone when it ends. Keys opened by the same path see the same values, as
// they would in the settings files.
class MemoryRegistryKey : public RegistryKey {
public:
    // Null for a path that names no key (see RegistryKey::Subkeys).
    static std::unique_ptr<MemoryRegistryKey> Open(std::string_view path);

    std::optional<RegistryValue> Read(const std::string& name) const override;
    bool Write(const std::string& name, const RegistryValue& value) override;
    bool Delete(const std::string& name) override;
    bool Flush() override { return true; }

private:
    using Values = std::map<std::string, RegistryValue>;
    explicit MemoryRegistryKey(Values& values) : values_(values) {}

    Values& values_; // lives in the process-wide store, which never drops a key
};

} // namespace platform
