// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvel/dialogs/Registry.h"

#include "platform/core/Cp1251.h"

#include <cstring>
#include <string_view>
#include <vector>

using platform::E_FAIL;
using platform::E_INVALIDARG;
using platform::HKEY;
using platform::HRESULT;
using platform::RegistryValue;
using platform::S_OK;

namespace {

// The stored value of kind T, or null: missing, of another kind, or no key or name to ask.
template <typename T> std::optional<T> ReadAs(HKEY hKey, const char* name) {
    if (!hKey || !name)
        return std::nullopt;
    std::optional<RegistryValue> stored = hKey->Read(name);
    if (!stored || !std::holds_alternative<T>(*stored))
        return std::nullopt;
    return std::get<T>(std::move(*stored));
}

HRESULT Write(HKEY hKey, const char* name, const RegistryValue& value) {
    if (!name)
        return E_INVALIDARG;
    return hKey && hKey->Write(name, value) ? S_OK : E_FAIL;
}

HRESULT Missed(const char* name) {
    return name ? E_FAIL : E_INVALIDARG;
}

// Well-formed UTF-8: what the settings file can hold as text. Overlong forms and surrogates
// are refused as well.
bool IsUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        auto b = static_cast<unsigned char>(text[i]);
        std::size_t len = b < 0x80   ? 1
                          : b < 0xC2 ? 0
                          : b < 0xE0 ? 2
                          : b < 0xF0 ? 3
                          : b < 0xF5 ? 4
                                     : 0;
        if (len == 0 || i + len > text.size())
            return false;
        char32_t c = len == 1 ? b : b & (0x7F >> len);
        for (std::size_t k = 1; k < len; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            c = (c << 6) | (next & 0x3F);
        }
        constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
        if (c < kMin[len] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return false;
        i += len;
    }
    return true;
}

// Copies text into buffer, cut to size - 1 bytes at a character boundary, zeros after it.
void CopyCut(char* buffer, std::size_t size, const char* text) {
    std::size_t n = text ? strnlen(text, size) : 0;
    if (n == size) {
        n = size - 1;
        while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
            --n;
    }
    std::memcpy(buffer, text ? text : "", n);
    std::memset(buffer + n, 0, size - n);
}

} // namespace

HRESULT Util_ReadIntRegKey(HKEY hKey, const char* name, std::uint32_t* value,
                           std::uint32_t defaultValue) {
    if (!value)
        return E_INVALIDARG;
    std::optional<std::uint32_t> stored = ReadAs<std::uint32_t>(hKey, name);
    *value = stored.value_or(defaultValue);
    return stored ? S_OK : Missed(name);
}

HRESULT Util_ReadBoolRegKey(HKEY hKey, const char* name, int* value, int defaultValue) {
    if (!value)
        return E_INVALIDARG;
    std::optional<std::uint32_t> stored = ReadAs<std::uint32_t>(hKey, name);
    *value = stored ? static_cast<int>(*stored) : defaultValue;
    return stored ? S_OK : Missed(name);
}

HRESULT Util_WriteIntRegKey(HKEY hKey, const char* name, std::uint32_t value) {
    return Write(hKey, name, value);
}

HRESULT Util_WriteBoolRegKey(HKEY hKey, const char* name, int value) {
    return Write(hKey, name, static_cast<std::uint32_t>(value));
}

HRESULT Util_ReadStringRegKeyCch(HKEY hKey, const char* name, char* buffer, std::size_t size,
                                 const char* defaultValue) {
    if (!buffer || size == 0)
        return E_INVALIDARG;
    std::optional<std::string> stored = ReadAs<std::string>(hKey, name);
    if (stored && !stored->empty() && stored->size() < size) {
        CopyCut(buffer, size, stored->c_str());
        return S_OK;
    }
    CopyCut(buffer, size, defaultValue);
    return Missed(name);
}

std::optional<std::string> Util_ReadTextRegKey(HKEY hKey, const char* name, std::size_t maxChars) {
    // A UTF-8 character takes at most four bytes.
    std::vector<char> buffer(maxChars * 4 + 1);
    if (platform::FAILED(Util_ReadStringRegKeyCch(hKey, name, buffer.data(), buffer.size(), "")))
        return std::nullopt;
    std::string text(buffer.data());
    if (platform::Utf8Length(text) > maxChars)
        return std::nullopt;
    return text;
}

HRESULT Util_WriteStringRegKey(HKEY hKey, const char* name, const char* text) {
    if (!text || !name)
        return E_INVALIDARG;
    return IsUtf8(text) ? Write(hKey, name, std::string(text)) : E_FAIL;
}

HRESULT DXUtil_ReadBinaryRegKey(HKEY hKey, const char* name, void* buffer, std::size_t size,
                                const void* defaultValue) {
    if (!buffer && size > 0)
        return E_INVALIDARG;
    auto stored = ReadAs<std::vector<std::uint8_t>>(hKey, name);
    if (stored && stored->size() == size) {
        if (size > 0)
            std::memcpy(buffer, stored->data(), size);
        return S_OK;
    }
    const bool tooLarge = stored && stored->size() > size;
    if (size > 0 && defaultValue && !tooLarge)
        std::memcpy(buffer, defaultValue, size);
    else if (size > 0)
        std::memset(buffer, 0, size);
    return Missed(name);
}

HRESULT DXUtil_WriteBinaryRegKey(HKEY hKey, const char* name, const void* data, std::size_t size) {
    if (!data && size > 0)
        return E_INVALIDARG;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    return Write(hKey, name, std::vector<std::uint8_t>(bytes, bytes + size));
}

HRESULT Util_DeleteRegValue(HKEY hKey, const char* name) {
    if (!name)
        return E_INVALIDARG;
    return hKey && hKey->Delete(name) ? S_OK : E_FAIL;
}
