// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/net/Types.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace platform::net {

class ByteReader;
class ByteWriter;

constexpr std::size_t kApplicationDescriptionSize = 72;

struct ApplicationDescription {
    std::uint32_t flags = 0;
    Guid instance;
    Guid application;
    std::uint32_t maxPlayers = 0;
    std::uint32_t currentPlayers = 0;

    bool operator==(const ApplicationDescription&) const = default;
};

// A fresh random GUID for the instance of a hosted session.
Guid NewInstanceGuid();

void WriteApplicationDescription(ByteWriter& out, const ApplicationDescription& description);
// Empty when fewer than 72 bytes are left or the size field is not 72.
std::optional<ApplicationDescription> ReadApplicationDescription(ByteReader& in);

std::array<std::uint8_t, kApplicationDescriptionSize>
EncodeApplicationDescription(const ApplicationDescription& description);
std::optional<ApplicationDescription>
DecodeApplicationDescription(std::span<const std::uint8_t> bytes);

} // namespace platform::net
