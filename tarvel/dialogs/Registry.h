// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/core/RegistryKey.h"
#include "platform/core/Status.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// Readers and writers of single values of an open key. A program opens its key with
// platform::RegistryKey::Open("Software\\Velkor.0\\Comp"), passes key.get() and closes it by
// letting it go; a key that could not be opened is null, and then nothing is read (every
// reader gives its default) or written (E_FAIL).
//
// Readers always leave a defined value: the stored one (S_OK) or the default (E_FAIL, or
// E_INVALIDARG when the name is null). A value of another kind than asked counts as missing.
// Texts are UTF-8; sizes are bytes.

// A 32-bit number; S_OK if read, E_FAIL if the default was used.
platform::HRESULT Util_ReadIntRegKey(platform::HKEY hKey, const char* name, std::uint32_t* value,
                                     std::uint32_t defaultValue);
// The same, for values used as flags (true only when exactly 1, see BOOLTobool).
platform::HRESULT Util_ReadBoolRegKey(platform::HKEY hKey, const char* name, int* value,
                                      int defaultValue);
platform::HRESULT Util_WriteIntRegKey(platform::HKEY hKey, const char* name, std::uint32_t value);
platform::HRESULT Util_WriteBoolRegKey(platform::HKEY hKey, const char* name, int value);

// A text into buffer of size bytes, terminator included: S_OK if it is stored, not empty and
// fits. Otherwise the default (null: empty) is copied, cut to size - 1 bytes without cutting a
// character in two, and E_FAIL returned. With no buffer or a size of 0 nothing is written and
// the result is E_INVALIDARG.
platform::HRESULT Util_ReadStringRegKeyCch(platform::HKEY hKey, const char* name, char* buffer,
                                           std::size_t size, const char* defaultValue);
// A text of at most maxChars characters, or nothing when it is missing, empty or longer: a
// text longer than the program writes is not the program's, and its reader takes its default.
std::optional<std::string> Util_ReadTextRegKey(platform::HKEY hKey, const char* name,
                                               std::size_t maxChars);
// E_INVALIDARG and nothing written when text is null; E_FAIL when it is not UTF-8.
platform::HRESULT Util_WriteStringRegKey(platform::HKEY hKey, const char* name, const char* text);

// A binary of exactly size bytes into buffer: S_OK if read. Otherwise E_FAIL and the buffer
// gets zeros when the stored value is larger than size, else size bytes of defaultValue
// (zeros when it is null).
platform::HRESULT DXUtil_ReadBinaryRegKey(platform::HKEY hKey, const char* name, void* buffer,
                                          std::size_t size, const void* defaultValue);
platform::HRESULT DXUtil_WriteBinaryRegKey(platform::HKEY hKey, const char* name, const void* data,
                                           std::size_t size);

// S_OK if the value was there and is gone, E_FAIL if there was none or it cannot be deleted.
platform::HRESULT Util_DeleteRegValue(platform::HKEY hKey, const char* name);
