// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/net/ApplicationDescription.h"

#include "platform/net/ByteReader.h"
#include "platform/net/ByteWriter.h"

#include <algorithm>
#include <random>

namespace platform::net {

Guid NewInstanceGuid() {
    std::random_device random;
    Guid guid;
    guid.data1 = random();
    guid.data2 = static_cast<std::uint16_t>(random());
    guid.data3 = static_cast<std::uint16_t>(random());
    for (std::uint8_t& b : guid.data4)
        b = static_cast<std::uint8_t>(random());
    return guid;
}

// The 72-byte application description, little-endian, GUIDs as (u32, u16, u16, 8 bytes):
//   0 size (72)   4 flags   8 instance GUID   24 application GUID
//   40 maximum players   44 current players   48..71 zero (no session name, password or
//   reserved data travel; readers ignore these bytes)
void WriteApplicationDescription(ByteWriter& out, const ApplicationDescription& description) {
    out.U32(kApplicationDescriptionSize);
    out.U32(description.flags);
    out.WriteGuid(description.instance);
    out.WriteGuid(description.application);
    out.U32(description.maxPlayers);
    out.U32(description.currentPlayers);
    out.Zeros(24);
}

std::optional<ApplicationDescription> ReadApplicationDescription(ByteReader& in) {
    ApplicationDescription description;
    std::uint32_t size = in.U32();
    description.flags = in.U32();
    description.instance = in.ReadGuid();
    description.application = in.ReadGuid();
    description.maxPlayers = in.U32();
    description.currentPlayers = in.U32();
    in.Skip(24);
    if (!in.Ok() || size != kApplicationDescriptionSize)
        return std::nullopt;
    return description;
}

std::array<std::uint8_t, kApplicationDescriptionSize>
EncodeApplicationDescription(const ApplicationDescription& description) {
    ByteWriter out;
    WriteApplicationDescription(out, description);
    std::array<std::uint8_t, kApplicationDescriptionSize> bytes{};
    std::copy(out.View().begin(), out.View().end(), bytes.begin());
    return bytes;
}

std::optional<ApplicationDescription>
DecodeApplicationDescription(std::span<const std::uint8_t> bytes) {
    ByteReader in(bytes);
    std::optional<ApplicationDescription> description = ReadApplicationDescription(in);
    if (!in.Done())
        return std::nullopt;
    return description;
}

} // namespace platform::net
