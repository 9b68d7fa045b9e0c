// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Texts are UTF-8 in the program; records that travel or are stored carry code page 1251.
// Characters that code page 1251 cannot hold, and malformed UTF-8, become '?'.
std::string Utf8ToCp1251(std::string_view utf8);
// The one byte that code page 1251 leaves undefined (0x98) becomes U+FFFD.
std::string Cp1251ToUtf8(std::string_view cp1251);

// Number of characters (code points) of a UTF-8 text; a malformed byte counts as one.
std::size_t Utf8Length(std::string_view utf8);
// The first maxChars characters of a UTF-8 text, never cutting a character in two.
std::string Utf8Left(std::string_view utf8, std::size_t maxChars);

} // namespace platform
