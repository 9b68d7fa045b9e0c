// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/Library.h"

#include <dlfcn.h>

namespace platform {

Library::Library(const std::string& name) : handle_(dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL)) {}

Library::~Library() {
    if (handle_)
        dlclose(handle_);
}

void* Library::Symbol(const char* name) const {
    return handle_ ? dlsym(handle_, name) : nullptr;
}

} // namespace platform
