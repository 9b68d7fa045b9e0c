#pragma once

#include "platform/core/RegistryKey.h"

#include <memory>

class QSettings;

namespace platform::qt {

// A key kept as an INI file of its own in the user's configuration folder:
// "Software\\Velkor.0\\Comp" is $XDG_CONFIG_HOME/Velkor.0/Comp.conf. Each value is a text that
// names its kind: "dword:750", "sz:Товарищч", "hex:0a1b" (a value of no known form counts as
// missing). What is written is saved when the key is flushed or closed: the whole file is
// written to a temporary file that then replaces it, so the file is never half written.
class QtRegistryKey : public RegistryKey {
public:
    // Null for a path that names no key, when the file is something other than a file (a
    // folder, a pipe), or when it cannot be read and written. A damaged file is emptied.
    static std::unique_ptr<QtRegistryKey> Open(std::string_view path);
    ~QtRegistryKey() override;

    std::optional<RegistryValue> Read(const std::string& name) const override;
    bool Write(const std::string& name, const RegistryValue& value) override;
    bool Delete(const std::string& name) override;
    bool Flush() override;

private:
    explicit QtRegistryKey(std::unique_ptr<QSettings> store);

    std::unique_ptr<QSettings> store_;
};

} // namespace platform::qt
