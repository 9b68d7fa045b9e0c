// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

// The player's record: 32 bytes with a fixed layout, copied bytewise and sent between
// machines. The name is zero-terminated code page 1251 text of at most 11 bytes.
class CDataPlayer {
public:
    static constexpr std::size_t kNameSize = 12;

    CDataPlayer();
    ~CDataPlayer() = default;
    CDataPlayer(const CDataPlayer& other) = default;
    CDataPlayer& operator=(const CDataPlayer& other) = default;

    char name[kNameSize];
    std::uint32_t playerId;
    std::int32_t money;
    std::int32_t numberVictory;
    std::int32_t numberRoll;
    std::uint8_t flag;
    std::uint8_t padding[3];
};

// Every byte is a member, padding too, so the copies the compiler makes copy all 32 bytes.
static_assert(std::is_trivially_copyable_v<CDataPlayer>);
static_assert(sizeof(CDataPlayer) == 32);
static_assert(offsetof(CDataPlayer, name) == 0);
static_assert(offsetof(CDataPlayer, playerId) == 12);
static_assert(offsetof(CDataPlayer, money) == 16);
static_assert(offsetof(CDataPlayer, numberVictory) == 20);
static_assert(offsetof(CDataPlayer, numberRoll) == 24);
static_assert(offsetof(CDataPlayer, flag) == 28);
