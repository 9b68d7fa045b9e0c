#pragma once

#include <chrono>

namespace platform::net {

// Every link sends a heartbeat each interval; a link that brought no frame for the silence
// limit is dead. So a peer whose machine vanished (no FIN, no RST) is destroyed on every other
// peer at most 3.5 s after its last frame (limit plus one interval between checks).
constexpr std::chrono::milliseconds kHeartbeatInterval{500};
constexpr std::chrono::milliseconds kSilenceLimit{3000};
// A link that has not finished its handshake by then is dropped; it also bounds a join.
constexpr std::chrono::milliseconds kHandshakeTimeout{5000};

// Passed at initialisation, so that tests can make the waits short.
struct PeerSettings {
    std::chrono::milliseconds heartbeatInterval = kHeartbeatInterval;
    std::chrono::milliseconds silenceLimit = kSilenceLimit;
    std::chrono::milliseconds handshakeTimeout = kHandshakeTimeout;
};

} // namespace platform::net
