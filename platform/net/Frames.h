// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/net/Results.h"
#include "platform/net/Types.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <variant>
#include <vector>

namespace platform::net {

// Opens every handshake frame and datagram: what is not ours is dropped at once.
constexpr std::uint32_t kSessionMagic = 0x4B4C5256; // "VRLK" on the wire
// The datagrams' version.
constexpr std::uint16_t kSessionVersion = 1;
// The handshake frames' version: 2 since the Welcome lists addresses of either family.
constexpr std::uint16_t kFrameVersion = 2;

constexpr std::size_t kFrameHeaderSize = 4;
// The largest legal frame body: a kind byte and the largest message.
constexpr std::size_t kMaxFrameBody = 1 + kMaxMessage;

enum class FrameKind : std::uint8_t {
    Join = 1,
    Welcome,
    Refuse,
    Meet,
    Ready,
    Add,
    Remove,
    Data,
    Info,
    Heartbeat
};

// How the host lists a player's address: the host itself has none, since it is reached at the
// address the joiner connected to.
enum class AddressFamily : std::uint8_t { None = 0, Ipv4 = 4, Ipv6 = 6 };

// A player as the host lists it to a joiner: the address in network byte order, its first 4
// bytes for IPv4.
struct Member {
    PlayerId id = 0;
    AddressFamily family = AddressFamily::None;
    std::array<std::uint8_t, 16> address{};
    std::uint16_t port = 0;
    PlayerData data;
};

struct JoinFrame {
    Guid application;
    std::uint16_t listenPort = 0;
    PlayerData data;
};
struct WelcomeFrame {
    PlayerId yourId = 0;
    PlayerId hostId = 0;
    PlayerId nextId = 0;
    Guid instance;
    std::uint16_t sessionPort = 0;
    std::uint8_t maxPlayers = 0;
    std::vector<Member> members;
};
struct RefuseFrame {
    HRESULT result = E_FAIL;
};
struct MeetFrame {
    Guid instance;
    PlayerId sender = 0;
    std::uint16_t listenPort = 0;
    PlayerData data;
};
struct ReadyFrame {};
struct AddFrame {
    PlayerId id = 0;
};
struct RemoveFrame {
    PlayerId id = 0;
};
struct DataFrame {
    std::vector<std::uint8_t> payload;
};
struct InfoFrame {
    PlayerData data;
};
struct HeartbeatFrame {};

// In the order of FrameKind, so that a frame's index names its kind.
using Frame = std::variant<JoinFrame, WelcomeFrame, RefuseFrame, MeetFrame, ReadyFrame, AddFrame,
                           RemoveFrame, DataFrame, InfoFrame, HeartbeatFrame>;

FrameKind KindOf(const Frame& frame);
// The whole frame, length prefix included.
std::vector<std::uint8_t> EncodeFrame(const Frame& frame);
// The body length a received prefix announces, or none when it is 0 or above kMaxFrameBody:
// checked before the body is read or any room is made for it.
std::optional<std::size_t> ReadFrameLength(std::span<const std::uint8_t, kFrameHeaderSize> prefix);
// A body as received after its prefix; none unless it parses whole.
std::optional<Frame> DecodeFrameBody(std::span<const std::uint8_t> body);

} // namespace platform::net
