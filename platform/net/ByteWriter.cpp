// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/net/ByteWriter.h"

namespace platform::net {

void ByteWriter::U16(std::uint16_t value) {
    U8(static_cast<std::uint8_t>(value));
    U8(static_cast<std::uint8_t>(value >> 8));
}

void ByteWriter::U32(std::uint32_t value) {
    U16(static_cast<std::uint16_t>(value));
    U16(static_cast<std::uint16_t>(value >> 16));
}

void ByteWriter::Bytes(std::span<const std::uint8_t> bytes) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
}

void ByteWriter::Zeros(std::size_t count) {
    bytes_.insert(bytes_.end(), count, 0);
}

void ByteWriter::WriteGuid(const Guid& guid) {
    U32(guid.data1);
    U16(guid.data2);
    U16(guid.data3);
    Bytes(guid.data4);
}

void ByteWriter::WritePlayerData(const PlayerData& data) {
    U8(data.size);
    Bytes(data.View());
}

void ByteWriter::PatchU32(std::size_t offset, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i)
        bytes_.at(offset + i) = static_cast<std::uint8_t>(value >> (8 * i));
}

} // namespace platform::net
