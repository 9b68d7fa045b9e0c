// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/RegistryKey.h"

#include <algorithm>
#include <cctype>

namespace platform {
namespace {

constexpr std::string_view kRoot = "Software";

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

bool IsSubkeyName(std::string_view part) {
    return !part.empty() && part != "." && part != ".." &&
           part.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

} // namespace

std::vector<std::string> RegistryKey::Subkeys(std::string_view path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t end = path.find('\\', start);
        parts.emplace_back(path.substr(start, end - start));
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    if (parts.size() < 2 || !EqualsIgnoringCase(parts.front(), kRoot))
        return {};
    parts.erase(parts.begin());
    if (!std::ranges::all_of(parts, IsSubkeyName))
        return {};
    return parts;
}

bool RegistryKey::IsValueName(std::string_view name) {
    return !name.empty() && name.find_first_of(std::string_view("/\\\0", 3)) == name.npos;
}

} // namespace platform
