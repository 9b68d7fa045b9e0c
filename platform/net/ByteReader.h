// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/net/Types.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace platform::net {

// Reads little-endian fields one by one from received bytes. Every read checks what is left
// first; a read past the end reads nothing, yields 0 and fails the reader for good, so that a
// parser reads all its fields and checks Ok() once.
class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::uint8_t U8();
    std::uint16_t U16();
    std::uint32_t U32();
    // The next count bytes, or none when fewer are left.
    std::span<const std::uint8_t> Bytes(std::size_t count);
    void Skip(std::size_t count) { Bytes(count); }
    Guid ReadGuid();
    // A size byte of at most kMaxPlayerData, then the data; a larger size fails the reader.
    PlayerData ReadPlayerData();

    std::size_t Remaining() const { return ok_ ? bytes_.size() - pos_ : 0; }
    bool Ok() const { return ok_; }
    // Everything read and nothing failed: what a parser of a whole message checks.
    bool Done() const { return ok_ && pos_ == bytes_.size(); }

private:
    bool Take(std::size_t count);

    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

} // namespace platform::net
