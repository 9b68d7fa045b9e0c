// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The inputs of the game view's fuzz target: a run of records, each a sender byte, the
// message's size (2 bytes, little-endian) and its bytes. The sender byte picks, modulo
// kSenders, one of the players below; the session gives the ids in the order the players
// came, so the target checks that they are these.
namespace marlinkfuzz {

enum Sender : std::uint8_t { kHost, kSelf, kWatcher, kStranger, kNobody, kSenders };

constexpr std::uint32_t kHostId = 1;
constexpr std::uint32_t kSelfId = 2;
constexpr std::uint32_t kWatcherId = 3;
// An id that the session has never given.
constexpr std::uint32_t kStrangerId = 77;

constexpr std::size_t kRecordHeader = 3;

inline void AppendRecord(std::vector<std::uint8_t>& input, Sender sender,
                         const std::vector<std::uint8_t>& message) {
    input.push_back(sender);
    input.push_back(static_cast<std::uint8_t>(message.size() & 0xFF));
    input.push_back(static_cast<std::uint8_t>(message.size() >> 8));
    input.insert(input.end(), message.begin(), message.end());
}

} // namespace marlinkfuzz
