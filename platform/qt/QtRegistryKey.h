// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/core/RegistryKey.h"

#include <QString>
#include <chrono>
#include <map>
#include <memory>
#include <optional>

class QSettings;

namespace platform::qt {

// A key kept as an INI file of its own in the user's configuration folder:
// "Software\\Velkor.0\\Comp" is $XDG_CONFIG_HOME/Velkor.0/Comp.conf. Each value is a text that
// names its kind: "dword:750", "sz:Товарищч", "hex:0a1b" (a value of no known form counts as
// missing). What is written is saved when the key is flushed or closed: the whole file is
// written to a temporary file that then replaces it, so the file is never half written.
class QtRegistryKey : public RegistryKey {
public:
    // How long a save waits for the file's lock, held by another program or left behind
    // where it cannot be removed, before the save fails.
    static std::chrono::milliseconds lockWait;

    // Null for a path that names no key, when the file is something other than a file (a
    // folder, a pipe), or when it cannot be read and written; the last two are said once on
    // standard error. A file with lines that do not parse keeps every value that does: the
    // original is moved aside to "<file>.bad" before the file is written again.
    static std::unique_ptr<QtRegistryKey> Open(std::string_view path);
    ~QtRegistryKey() override;

    std::optional<RegistryValue> Read(const std::string& name) const override;
    bool Write(const std::string& name, const RegistryValue& value) override;
    bool Delete(const std::string& name) override;
    bool Flush() override;

    // Values written or deleted (none) and not yet saved; keys of one file share them.
    using Changes = std::map<QString, std::optional<QString>>;

private:
    QtRegistryKey(QString file, std::unique_ptr<QSettings> store, std::shared_ptr<Changes> changes);

    QString file_;
    // Only read: a store that was written saves itself when it goes, waiting for its lock
    // without end.
    std::unique_ptr<QSettings> store_;
    std::shared_ptr<Changes> changes_;
    bool saveFailed_ = false;
};

} // namespace platform::qt
