// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target for everything that parses bytes off a socket: a frame's length prefix and
// body, and the enumeration datagrams with their application description. A parse that
// succeeds must survive its own writer: what is written from it parses again to the same bytes.
#include "platform/net/ApplicationDescription.h"
#include "platform/net/EnumDatagrams.h"
#include "platform/net/Frames.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace {

using namespace platform::net;

void Require(bool holds) {
    if (!holds)
        __builtin_trap();
}

void CheckFrameRoundTrip(const Frame& frame) {
    std::vector<std::uint8_t> written = EncodeFrame(frame);
    Require(written.size() > kFrameHeaderSize);
    std::span<const std::uint8_t> all(written);
    std::optional<std::size_t> length = ReadFrameLength(all.first<kFrameHeaderSize>());
    Require(length == written.size() - kFrameHeaderSize);
    std::optional<Frame> again = DecodeFrameBody(all.subspan(kFrameHeaderSize));
    Require(again && KindOf(*again) == KindOf(frame) && EncodeFrame(*again) == written);
}

// The input read as a stream: a prefix, then the body it announces when that much came.
void FuzzFrame(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < kFrameHeaderSize)
        return;
    std::optional<std::size_t> length = ReadFrameLength(bytes.first<kFrameHeaderSize>());
    if (length)
        Require(*length > 0 && *length <= kMaxFrameBody);
    std::span<const std::uint8_t> rest = bytes.subspan(kFrameHeaderSize);
    if (length && *length <= rest.size())
        rest = rest.first(*length);
    if (std::optional<Frame> frame = DecodeFrameBody(rest))
        CheckFrameRoundTrip(*frame);
}

void FuzzDatagrams(std::span<const std::uint8_t> bytes) {
    if (std::optional<EnumQuery> query = DecodeEnumQuery(bytes))
        Require(DecodeEnumQuery(EncodeEnumQuery(*query)).has_value());
    if (std::optional<EnumAnswer> answer = DecodeEnumAnswer(bytes)) {
        std::optional<EnumAnswer> again = DecodeEnumAnswer(EncodeEnumAnswer(*answer));
        Require(again && again->port == answer->port && again->description == answer->description);
    }
    if (std::optional<ApplicationDescription> d = DecodeApplicationDescription(bytes))
        Require(DecodeApplicationDescription(EncodeApplicationDescription(*d)) == d);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> bytes(data, size);
    FuzzFrame(bytes);
    FuzzDatagrams(bytes);
    return 0;
}
