// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstddef>

namespace platform::net {

// Every link sends a heartbeat each interval; a link that brought no frame for the silence
// limit is dead. So a peer whose machine vanished (no FIN, no RST) is destroyed on every other
// peer at most 3.5 s after its last frame (limit plus one interval between checks).
constexpr std::chrono::milliseconds kHeartbeatInterval{500};
constexpr std::chrono::milliseconds kSilenceLimit{3000};
// A link that has not finished its handshake by then is dropped; it also bounds a join.
constexpr std::chrono::milliseconds kHandshakeTimeout{5000};
// What one link reads in a period at most: far above the handful of small messages a second
// that the game sends, low enough that one flooding peer neither fills our memory with its
// messages nor holds up the others. Past it the link stops reading until the period ends, and
// TCP's own flow control makes the sender wait.
constexpr std::chrono::milliseconds kReadPeriod{1000};
constexpr std::size_t kReadMessagesPerPeriod = 2000;
constexpr std::size_t kReadBytesPerPeriod = std::size_t{256} * 1024;
// A link whose peer does not read what we send is closed once this much waits to be written,
// rather than letting its queue grow without end.
constexpr std::size_t kWriteQueueLimit = std::size_t{4} * 1024 * 1024;
// Host-only frames from a player who takes over as host before we have seen the old host go
// wait, with what that player sends after them, until we see it too: within the silence limit
// and a heartbeat or two, since both of us watch the same host. The game sends a handful of
// small messages a second, so these bounds are far above what a real successor sends in that
// time, yet keep one that never becomes host from filling our memory; past them its link is
// closed as for any frame that does not fit.
constexpr std::size_t kHeldFramesLimit = 256;
constexpr std::size_t kHeldBytesLimit = std::size_t{64} * 1024;
// A failed accept (out of descriptors, say) would fail again at once: the next try waits.
constexpr std::chrono::milliseconds kAcceptRetryPause{100};

// Passed at initialisation, so that tests can make the waits short and the limits small.
struct PeerSettings {
    std::chrono::milliseconds heartbeatInterval = kHeartbeatInterval;
    std::chrono::milliseconds silenceLimit = kSilenceLimit;
    std::chrono::milliseconds handshakeTimeout = kHandshakeTimeout;
    std::chrono::milliseconds readPeriod = kReadPeriod;
    std::size_t readMessagesPerPeriod = kReadMessagesPerPeriod;
    std::size_t readBytesPerPeriod = kReadBytesPerPeriod;
    std::size_t writeQueueLimit = kWriteQueueLimit;
    std::chrono::milliseconds acceptRetryPause = kAcceptRetryPause;
    std::size_t heldFramesLimit = kHeldFramesLimit;
    std::size_t heldBytesLimit = kHeldBytesLimit;
};

} // namespace platform::net
