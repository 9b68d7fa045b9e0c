// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/net/ByteReader.h"

#include <algorithm>

namespace platform::net {

bool ByteReader::Take(std::size_t count) {
    if (!ok_ || bytes_.size() - pos_ < count) {
        ok_ = false;
        return false;
    }
    pos_ += count;
    return true;
}

std::uint8_t ByteReader::U8() {
    return Take(1) ? bytes_[pos_ - 1] : 0;
}

// Whole or not at all, so that a field cut by the end yields 0 as well.
std::uint16_t ByteReader::U16() {
    if (!Take(2))
        return 0;
    return static_cast<std::uint16_t>(bytes_[pos_ - 2] | bytes_[pos_ - 1] << 8);
}

std::uint32_t ByteReader::U32() {
    if (!Take(4))
        return 0;
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value |= static_cast<std::uint32_t>(bytes_[pos_ - 4 + i]) << (8 * i);
    return value;
}

std::span<const std::uint8_t> ByteReader::Bytes(std::size_t count) {
    if (!Take(count))
        return {};
    return bytes_.subspan(pos_ - count, count);
}

Guid ByteReader::ReadGuid() {
    Guid guid;
    guid.data1 = U32();
    guid.data2 = U16();
    guid.data3 = U16();
    std::span<const std::uint8_t> tail = Bytes(guid.data4.size());
    std::copy(tail.begin(), tail.end(), guid.data4.begin());
    return guid;
}

PlayerData ByteReader::ReadPlayerData() {
    PlayerData data;
    std::uint8_t size = U8();
    if (size > kMaxPlayerData) {
        ok_ = false;
        return data;
    }
    std::span<const std::uint8_t> bytes = Bytes(size);
    std::copy(bytes.begin(), bytes.end(), data.bytes.begin());
    data.size = static_cast<std::uint8_t>(bytes.size());
    return data;
}

} // namespace platform::net
