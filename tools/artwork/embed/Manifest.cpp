// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/artwork/embed/Manifest.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>

namespace resembed {

namespace {

constexpr std::array<std::string_view, 4> kTypes = {"Bitmap", "Region", "Wave", "Icon"};

bool Parse(const std::string& line, const std::filesystem::path& folder, Entry& entry) {
    std::istringstream in(line);
    long long id = 0;
    std::string file, rest;
    if (!(in >> entry.type >> id >> entry.scale >> file) || (in >> rest)) {
        return false;
    }
    entry.id = unsigned(id);
    entry.file = folder / file;
    return std::find(kTypes.begin(), kTypes.end(), entry.type) != kTypes.end() && id >= 1 &&
           id <= 65535 && (entry.scale == 1 || entry.scale == 2);
}

} // namespace

bool ReadManifest(const std::filesystem::path& path, std::vector<Entry>& entries,
                  std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path.string();
        return false;
    }
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.find_first_not_of(" \t") == std::string::npos) {
            continue;
        }
        Entry entry;
        if (!Parse(line, path.parent_path(), entry)) {
            error = path.string() + ":" + std::to_string(number) + ": not a resource: " + line;
            return false;
        }
        entries.push_back(std::move(entry));
    }
    return true;
}

} // namespace resembed
