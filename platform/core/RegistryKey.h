// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

// A value keeps the kind it was written as: a 32-bit number, a UTF-8 text or a binary.
using RegistryValue = std::variant<std::uint32_t, std::string, std::vector<std::uint8_t>>;

// An open key of the current user's settings, holding named values. Keys opened twice by the
// same path share their values. Value names are compared exactly.
class RegistryKey {
public:
    virtual ~RegistryKey() = default;

    // Opens, creating it if needed, the key that the programs name "Software\\Velkor.0\\Comp".
    // Null when the key cannot be opened for reading and writing. The display layer
    // implements it: a settings file per key, or, in the model-only build, memory.
    static std::unique_ptr<RegistryKey> Open(std::string_view path);

    // Nothing when there is no such value or the name is not a value name.
    virtual std::optional<RegistryValue> Read(const std::string& name) const = 0;
    // False when the value cannot be written.
    virtual bool Write(const std::string& name, const RegistryValue& value) = 0;
    // False when there was no such value to delete.
    virtual bool Delete(const std::string& name) = 0;
    // Saves what was written; closing the key does the same. False when it cannot be saved.
    virtual bool Flush() = 0;

    // The subkeys below the user's settings root that a path names: "Software\\Velkor.0\\Comp"
    // gives {"Velkor.0", "Comp"}. Empty for a path that is not below "Software", has an empty
    // part, "." or "..", or a slash (each part becomes a folder or file name).
    static std::vector<std::string> Subkeys(std::string_view path);
    // A value name is not empty and has no slash or backslash: a settings file would read
    // those as groups.
    static bool IsValueName(std::string_view name);
};

// What the programs pass around as an open key.
using HKEY = RegistryKey*;

} // namespace platform
