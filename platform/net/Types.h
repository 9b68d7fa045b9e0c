// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace platform::net {

// 32-bit, given by the host, never 0 and never given twice within a session.
using PlayerId = std::uint32_t;
// Names a running enumeration or connect; never 0.
using Handle = std::uint32_t;

// The target of a send to every player.
constexpr PlayerId kAllPlayers = 0;
constexpr std::size_t kMaxPlayers = 4;
// The largest player record and the largest message the session carries.
constexpr std::size_t kMaxPlayerData = 32;
constexpr std::size_t kMaxMessage = 4096;

// Player flags.
constexpr std::uint32_t DPNPLAYER_LOCAL = 0x2;
constexpr std::uint32_t DPNPLAYER_HOST = 0x4;
// Application description flags; carried as given, the session always migrates its host.
constexpr std::uint32_t DPNSESSION_MIGRATE_HOST = 0x4;
constexpr std::uint32_t DPNSESSION_NODPNSVR = 0x40;

struct Guid {
    std::uint32_t data1 = 0;
    std::uint16_t data2 = 0;
    std::uint16_t data3 = 0;
    std::array<std::uint8_t, 8> data4{};

    bool operator==(const Guid&) const = default;
};

// A player's opaque record as the player set it.
struct PlayerData {
    std::array<std::uint8_t, kMaxPlayerData> bytes{};
    std::uint8_t size = 0;

    std::span<const std::uint8_t> View() const { return {bytes.data(), size}; }
    bool operator==(const PlayerData&) const = default;
};

// A host name or an IPv4 or IPv6 address, and a port.
struct Endpoint {
    std::string host;
    std::uint16_t port = 0;

    bool operator==(const Endpoint&) const = default;
};

} // namespace platform::net
