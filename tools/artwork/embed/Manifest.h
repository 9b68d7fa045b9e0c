// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace resembed {

// One resource a generator made: its kind (Bitmap, Region, Wave or Icon), id, scale and file.
struct Entry {
    std::string type;
    unsigned id;
    int scale;
    std::filesystem::path file;
};

// Appends the entries of a manifest, one a line: "<type> <id> <scale> <file>", the file named
// relative to the manifest's folder. On a line that does not parse it returns false and says
// why in `error`.
bool ReadManifest(const std::filesystem::path& path, std::vector<Entry>& entries,
                  std::string& error);

} // namespace resembed
