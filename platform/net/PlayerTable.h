// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/net/Types.h"

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

namespace platform::net {

struct Player {
    PlayerId id = 0;
    std::uint32_t flags = 0;
    PlayerData data;
    // Where the player takes connections: its address and listening port.
    Endpoint address;
};

// The session's players and the local listening addresses: written on the session's thread,
// read from any thread (the getters of Peer), so the event handler may read them too.
class PlayerTable {
public:
    void Clear();
    void Add(const Player& player);
    void Remove(PlayerId id);
    void SetData(PlayerId id, const PlayerData& data);
    // Moves the host flag to id.
    void SetHost(PlayerId id);
    void SetListening(std::vector<Endpoint> endpoints);

    std::optional<Player> Find(PlayerId id) const;
    // In the order of their ids.
    std::vector<Player> All() const;
    std::size_t Count() const;
    std::vector<Endpoint> Listening() const;

private:
    mutable std::mutex mutex_;
    std::vector<Player> players_;
    std::vector<Endpoint> listening_;
};

} // namespace platform::net
