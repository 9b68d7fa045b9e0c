// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace platform {

// A shared library loaded by name through the ordinary library search, unloaded when the
// object goes away.
class Library {
public:
    explicit Library(const std::string& name);
    ~Library();
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    bool IsLoaded() const { return handle_ != nullptr; }
    void* Symbol(const char* name) const;

private:
    void* handle_;
};

} // namespace platform
