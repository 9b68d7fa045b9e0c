// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/net/Types.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace platform::net {

// Appends little-endian fields one by one, so that a layout never depends on a struct's padding.
class ByteWriter {
public:
    void U8(std::uint8_t value) { bytes_.push_back(value); }
    void U16(std::uint16_t value);
    void U32(std::uint32_t value);
    void Bytes(std::span<const std::uint8_t> bytes);
    void Zeros(std::size_t count);
    void WriteGuid(const Guid& guid);
    // A size byte, then the data.
    void WritePlayerData(const PlayerData& data);
    // Overwrites 4 bytes written before, at offset.
    void PatchU32(std::size_t offset, std::uint32_t value);

    std::size_t Size() const { return bytes_.size(); }
    const std::vector<std::uint8_t>& View() const { return bytes_; }
    std::vector<std::uint8_t> Take() { return std::move(bytes_); }

private:
    std::vector<std::uint8_t> bytes_;
};

} // namespace platform::net
