// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/net/PlayerTable.h"

#include <algorithm>
#include <utility>

namespace platform::net {

void PlayerTable::Clear() {
    std::lock_guard lock(mutex_);
    players_.clear();
    listening_.clear();
}

void PlayerTable::Add(const Player& player) {
    std::lock_guard lock(mutex_);
    auto at = std::lower_bound(players_.begin(), players_.end(), player.id,
                               [](const Player& p, PlayerId id) { return p.id < id; });
    players_.insert(at, player);
}

void PlayerTable::Remove(PlayerId id) {
    std::lock_guard lock(mutex_);
    std::erase_if(players_, [id](const Player& p) { return p.id == id; });
}

void PlayerTable::SetData(PlayerId id, const PlayerData& data) {
    std::lock_guard lock(mutex_);
    for (Player& p : players_)
        if (p.id == id)
            p.data = data;
}

void PlayerTable::SetHost(PlayerId id) {
    std::lock_guard lock(mutex_);
    for (Player& p : players_)
        p.flags = p.id == id ? p.flags | DPNPLAYER_HOST : p.flags & ~DPNPLAYER_HOST;
}

void PlayerTable::SetListening(std::vector<Endpoint> endpoints) {
    std::lock_guard lock(mutex_);
    listening_ = std::move(endpoints);
}

std::optional<Player> PlayerTable::Find(PlayerId id) const {
    std::lock_guard lock(mutex_);
    for (const Player& p : players_)
        if (p.id == id)
            return p;
    return std::nullopt;
}

std::vector<Player> PlayerTable::All() const {
    std::lock_guard lock(mutex_);
    return players_;
}

std::size_t PlayerTable::Count() const {
    std::lock_guard lock(mutex_);
    return players_.size();
}

std::vector<Endpoint> PlayerTable::Listening() const {
    std::lock_guard lock(mutex_);
    return listening_;
}

} // namespace platform::net
