// SPDX-License-Identifier: GPL-3.0-or-later
#include "Marlink/net/PlayerRecord.h"

#include "platform/net/ByteReader.h"
#include "platform/net/ByteWriter.h"

#include <algorithm>
#include <bit>

using platform::net::ByteReader;
using platform::net::ByteWriter;

void WritePlayerRecord(ByteWriter& out, const CDataPlayer& record) {
    for (char c : record.name)
        out.U8(static_cast<std::uint8_t>(c));
    out.U32(record.playerId);
    out.U32(std::bit_cast<std::uint32_t>(record.money));
    out.U32(std::bit_cast<std::uint32_t>(record.numberVictory));
    out.U32(std::bit_cast<std::uint32_t>(record.numberRoll));
    out.U8(record.flag);
    out.Zeros(3);
}

CDataPlayer ReadPlayerRecord(ByteReader& in) {
    CDataPlayer record;
    for (char& c : record.name)
        c = static_cast<char>(in.U8());
    record.name[CDataPlayer::kNameSize - 1] = '\0';
    record.playerId = in.U32();
    record.money = std::bit_cast<std::int32_t>(in.U32());
    record.numberVictory = std::bit_cast<std::int32_t>(in.U32());
    record.numberRoll = std::bit_cast<std::int32_t>(in.U32());
    record.flag = in.U8();
    in.Skip(3);
    return record;
}

std::array<std::uint8_t, kPlayerRecordSize> EncodePlayerRecord(const CDataPlayer& record) {
    ByteWriter out;
    WritePlayerRecord(out, record);
    std::array<std::uint8_t, kPlayerRecordSize> bytes{};
    std::copy_n(out.View().begin(), kPlayerRecordSize, bytes.begin());
    return bytes;
}

CDataPlayer DecodePlayerRecord(std::span<const std::uint8_t> bytes) {
    std::array<std::uint8_t, kPlayerRecordSize> filled{};
    std::copy_n(bytes.begin(), std::min(bytes.size(), kPlayerRecordSize), filled.begin());
    ByteReader in(filled);
    return ReadPlayerRecord(in);
}
