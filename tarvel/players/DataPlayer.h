#pragma once

#include <cstddef>
#include <cstdint>

// The player's record: 32 bytes with a fixed layout, copied bytewise and sent between
// machines. The name is zero-terminated code page 1251 text of at most 11 bytes.
class CDataPlayer {
public:
    static constexpr std::size_t kNameSize = 12;

    CDataPlayer();
    ~CDataPlayer() = default;
    CDataPlayer(const CDataPlayer& other);
    CDataPlayer& operator=(const CDataPlayer& other);

    char name[kNameSize];
    std::uint32_t playerId;
    std::int32_t money;
    std::int32_t numberVictory;
    std::int32_t numberRoll;
    std::uint8_t flag;
    std::uint8_t padding[3];
};

static_assert(sizeof(CDataPlayer) == 32);
static_assert(offsetof(CDataPlayer, name) == 0);
static_assert(offsetof(CDataPlayer, playerId) == 12);
static_assert(offsetof(CDataPlayer, money) == 16);
static_assert(offsetof(CDataPlayer, numberVictory) == 20);
static_assert(offsetof(CDataPlayer, numberRoll) == 24);
static_assert(offsetof(CDataPlayer, flag) == 28);
