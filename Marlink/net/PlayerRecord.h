// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tarvel/players/DataPlayer.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace platform::net {
class ByteReader;
class ByteWriter;
} // namespace platform::net

// A player's record as it travels between peers, 32 bytes:
//   0  name, 12 bytes of code page 1251 text, zero-terminated
//  12  playerId       16  money       20  numberVictory       24  numberRoll
//      (32-bit little-endian each)
//  28  flag, 1 byte;  29  3 bytes of padding, sent as 0 and ignored
constexpr std::size_t kPlayerRecordSize = 32;

void WritePlayerRecord(platform::net::ByteWriter& out, const CDataPlayer& record);
// A name that fills its field without a terminator is cut to the field's last byte, so that
// no reader of the record runs past it. The caller checks the reader.
CDataPlayer ReadPlayerRecord(platform::net::ByteReader& in);

std::array<std::uint8_t, kPlayerRecordSize> EncodePlayerRecord(const CDataPlayer& record);
// A record from a player's data as the session keeps it: a shorter one is read as if filled
// up with zeros, bytes past the record are ignored.
CDataPlayer DecodePlayerRecord(std::span<const std::uint8_t> bytes);
