// SPDX-License-Identifier: GPL-3.0-or-later
// The shell of the model-only build: there is no desktop to show a document or a menu on.
#include "platform/core/Desktop.h"

#include <filesystem>
#include <system_error>

namespace platform {

bool OpenDocument(const std::string&, Wnd*) {
    return false;
}

unsigned TrackPopupMenu(const std::vector<MenuItem>&, Point, Wnd*) {
    return 0;
}

std::string ProgramDirectory() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : program.parent_path().string();
}

} // namespace platform
