// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/net/EnumDatagrams.h"

#include "platform/net/ByteReader.h"
#include "platform/net/ByteWriter.h"
#include "platform/net/Frames.h"

namespace platform::net {
namespace {

// An enumeration datagram, little-endian: u32 kSessionMagic, u16 kSessionVersion, u8 kind, then
//   1 query   application GUID                                    (23 bytes in all)
//   2 answer  u16 port taking joins, 72-byte application description (81 bytes in all)
constexpr std::uint8_t kQuery = 1;
constexpr std::uint8_t kAnswer = 2;

void WriteHeader(ByteWriter& out, std::uint8_t kind) {
    out.U32(kSessionMagic);
    out.U16(kSessionVersion);
    out.U8(kind);
}

bool ReadHeader(ByteReader& in, std::uint8_t kind) {
    std::uint32_t magic = in.U32();
    std::uint16_t version = in.U16();
    std::uint8_t read = in.U8();
    return magic == kSessionMagic && version == kSessionVersion && read == kind;
}

} // namespace

std::vector<std::uint8_t> EncodeEnumQuery(const EnumQuery& query) {
    ByteWriter out;
    WriteHeader(out, kQuery);
    out.WriteGuid(query.application);
    return out.Take();
}

std::vector<std::uint8_t> EncodeEnumAnswer(const EnumAnswer& answer) {
    ByteWriter out;
    WriteHeader(out, kAnswer);
    out.U16(answer.port);
    WriteApplicationDescription(out, answer.description);
    return out.Take();
}

std::optional<EnumQuery> DecodeEnumQuery(std::span<const std::uint8_t> datagram) {
    ByteReader in(datagram);
    bool header = ReadHeader(in, kQuery);
    EnumQuery query{in.ReadGuid()};
    if (!header || !in.Done())
        return std::nullopt;
    return query;
}

std::optional<EnumAnswer> DecodeEnumAnswer(std::span<const std::uint8_t> datagram) {
    ByteReader in(datagram);
    bool header = ReadHeader(in, kAnswer);
    EnumAnswer answer;
    answer.port = in.U16();
    std::optional<ApplicationDescription> description = ReadApplicationDescription(in);
    if (!header || !description || !in.Done())
        return std::nullopt;
    answer.description = *description;
    return answer;
}

} // namespace platform::net
