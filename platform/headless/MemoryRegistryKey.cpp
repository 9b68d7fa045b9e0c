// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/headless/MemoryRegistryKey.h"

#include <mutex>

namespace platform {
namespace {

// One lock for every key: keys are opened briefly, from the window thread.
std::mutex& StoreMutex() {
    static std::mutex mutex;
    return mutex;
}

} // namespace

std::unique_ptr<MemoryRegistryKey> MemoryRegistryKey::Open(std::string_view path) {
    std::vector<std::string> subkeys = Subkeys(path);
    if (subkeys.empty())
        return nullptr;
    std::string id;
    for (const std::string& part : subkeys)
        id += "\\" + part;
    static std::map<std::string, Values> store;
    std::lock_guard lock(StoreMutex());
    return std::unique_ptr<MemoryRegistryKey>(new MemoryRegistryKey(store[id]));
}

std::optional<RegistryValue> MemoryRegistryKey::Read(const std::string& name) const {
    std::lock_guard lock(StoreMutex());
    auto it = values_.find(name);
    if (it == values_.end())
        return std::nullopt;
    return it->second;
}

bool MemoryRegistryKey::Write(const std::string& name, const RegistryValue& value) {
    if (!IsValueName(name))
        return false;
    std::lock_guard lock(StoreMutex());
    values_[name] = value;
    return true;
}

bool MemoryRegistryKey::Delete(const std::string& name) {
    std::lock_guard lock(StoreMutex());
    return values_.erase(name) > 0;
}

} // namespace platform
