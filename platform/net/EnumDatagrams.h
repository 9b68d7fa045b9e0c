// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/net/ApplicationDescription.h"
#include "platform/net/Types.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace platform::net {

// The largest datagram either side reads; anything longer is not ours.
constexpr std::size_t kMaxDatagram = 128;

struct EnumQuery {
    Guid application;
};

// port: where the answering host takes joins.
struct EnumAnswer {
    std::uint16_t port = 0;
    ApplicationDescription description;
};

std::vector<std::uint8_t> EncodeEnumQuery(const EnumQuery& query);
std::vector<std::uint8_t> EncodeEnumAnswer(const EnumAnswer& answer);
// None unless the datagram parses whole.
std::optional<EnumQuery> DecodeEnumQuery(std::span<const std::uint8_t> datagram);
std::optional<EnumAnswer> DecodeEnumAnswer(std::span<const std::uint8_t> datagram);

} // namespace platform::net
