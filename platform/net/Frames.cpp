// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/net/Frames.h"

#include "platform/net/ByteReader.h"
#include "platform/net/ByteWriter.h"

#include <algorithm>

namespace platform::net {
namespace {

// A frame on a session link: u32 body length n (1..kMaxFrameBody), then n bytes: u8 kind and
// the kind's fields, little-endian, one after another. "hello" is u32 kSessionMagic and
// u16 kFrameVersion; "data" is a u8 size (at most 32) and that many bytes.
//    1 Join       hello, application GUID, u16 listen port, data          joiner -> host, first
//    2 Welcome    hello, u32 your id, u32 host id, u32 next id, instance GUID, u16 session port,
//                 u8 max players (1..4), u8 count (at most 3),
//                 count x (u32 id, u8 family, address, u16 port, data)        host -> joiner;
//                 family 0 (the host itself: no address), 4 (4 bytes) or 6 (16 bytes)
//    3 Refuse     hello, u32 result code                       host -> joiner, then it closes
//    4 Meet       hello, instance GUID, u32 sender id, u16 listen port, data  both ways, first
//    5 Ready      (nothing)              joiner -> host, once linked with every other player
//    6 Add        u32 id                 host -> players: accept this joiner's Meet
//    7 Remove     u32 id                 host -> players: this player is gone
//    8 Data       1..kMaxMessage bytes of a message
//    9 Info       data                   the sender's record changed
//   10 Heartbeat  (nothing)
// Ids are never 0.
std::size_t AddressSize(AddressFamily family) {
    return family == AddressFamily::Ipv4 ? 4 : family == AddressFamily::Ipv6 ? 16 : 0;
}

void WriteHello(ByteWriter& out) {
    out.U32(kSessionMagic);
    out.U16(kFrameVersion);
}

bool ReadHello(ByteReader& in) {
    std::uint32_t magic = in.U32();
    std::uint16_t version = in.U16();
    return magic == kSessionMagic && version == kFrameVersion;
}

void Write(ByteWriter& out, const JoinFrame& f) {
    WriteHello(out);
    out.WriteGuid(f.application);
    out.U16(f.listenPort);
    out.WritePlayerData(f.data);
}

void Write(ByteWriter& out, const WelcomeFrame& f) {
    WriteHello(out);
    out.U32(f.yourId);
    out.U32(f.hostId);
    out.U32(f.nextId);
    out.WriteGuid(f.instance);
    out.U16(f.sessionPort);
    out.U8(f.maxPlayers);
    out.U8(static_cast<std::uint8_t>(f.members.size()));
    for (const Member& m : f.members) {
        out.U32(m.id);
        out.U8(static_cast<std::uint8_t>(m.family));
        out.Bytes(std::span(m.address).first(AddressSize(m.family)));
        out.U16(m.port);
        out.WritePlayerData(m.data);
    }
}

void Write(ByteWriter& out, const RefuseFrame& f) {
    WriteHello(out);
    out.U32(static_cast<std::uint32_t>(f.result));
}

void Write(ByteWriter& out, const MeetFrame& f) {
    WriteHello(out);
    out.WriteGuid(f.instance);
    out.U32(f.sender);
    out.U16(f.listenPort);
    out.WritePlayerData(f.data);
}

void Write(ByteWriter&, const ReadyFrame&) {}
void Write(ByteWriter& out, const AddFrame& f) {
    out.U32(f.id);
}
void Write(ByteWriter& out, const RemoveFrame& f) {
    out.U32(f.id);
}
void Write(ByteWriter& out, const DataFrame& f) {
    out.Bytes(f.payload);
}
void Write(ByteWriter& out, const InfoFrame& f) {
    out.WritePlayerData(f.data);
}
void Write(ByteWriter&, const HeartbeatFrame&) {}

std::optional<Frame> ReadJoin(ByteReader& in) {
    bool hello = ReadHello(in);
    JoinFrame f;
    f.application = in.ReadGuid();
    f.listenPort = in.U16();
    f.data = in.ReadPlayerData();
    return hello ? std::optional<Frame>(f) : std::nullopt;
}

std::optional<Member> ReadMember(ByteReader& in) {
    Member m;
    m.id = in.U32();
    m.family = static_cast<AddressFamily>(in.U8());
    if (m.id == 0 || (m.family != AddressFamily::None && m.family != AddressFamily::Ipv4 &&
                      m.family != AddressFamily::Ipv6))
        return std::nullopt;
    std::ranges::copy(in.Bytes(AddressSize(m.family)), m.address.begin());
    m.port = in.U16();
    m.data = in.ReadPlayerData();
    return m;
}

std::optional<Frame> ReadWelcome(ByteReader& in) {
    bool hello = ReadHello(in);
    WelcomeFrame f;
    f.yourId = in.U32();
    f.hostId = in.U32();
    f.nextId = in.U32();
    f.instance = in.ReadGuid();
    f.sessionPort = in.U16();
    f.maxPlayers = in.U8();
    std::uint8_t count = in.U8();
    if (!hello || f.yourId == 0 || f.hostId == 0 || f.maxPlayers == 0 ||
        f.maxPlayers > kMaxPlayers || count >= kMaxPlayers)
        return std::nullopt;
    for (std::uint8_t i = 0; i < count; ++i) {
        std::optional<Member> m = ReadMember(in);
        if (!m)
            return std::nullopt;
        f.members.push_back(*m);
    }
    return f;
}

std::optional<Frame> ReadRefuse(ByteReader& in) {
    bool hello = ReadHello(in);
    RefuseFrame f{static_cast<HRESULT>(in.U32())};
    return hello ? std::optional<Frame>(f) : std::nullopt;
}

std::optional<Frame> ReadMeet(ByteReader& in) {
    bool hello = ReadHello(in);
    MeetFrame f;
    f.instance = in.ReadGuid();
    f.sender = in.U32();
    f.listenPort = in.U16();
    f.data = in.ReadPlayerData();
    return hello && f.sender != 0 ? std::optional<Frame>(f) : std::nullopt;
}

template <class F> std::optional<Frame> ReadId(ByteReader& in) {
    F f{in.U32()};
    return f.id != 0 ? std::optional<Frame>(f) : std::nullopt;
}

std::optional<Frame> ReadData(ByteReader& in) {
    std::size_t size = in.Remaining();
    if (size == 0)
        return std::nullopt;
    std::span<const std::uint8_t> bytes = in.Bytes(size);
    return DataFrame{{bytes.begin(), bytes.end()}};
}

std::optional<Frame> ReadBody(FrameKind kind, ByteReader& in) {
    switch (kind) {
    case FrameKind::Join:
        return ReadJoin(in);
    case FrameKind::Welcome:
        return ReadWelcome(in);
    case FrameKind::Refuse:
        return ReadRefuse(in);
    case FrameKind::Meet:
        return ReadMeet(in);
    case FrameKind::Ready:
        return ReadyFrame{};
    case FrameKind::Add:
        return ReadId<AddFrame>(in);
    case FrameKind::Remove:
        return ReadId<RemoveFrame>(in);
    case FrameKind::Data:
        return ReadData(in);
    case FrameKind::Info:
        return InfoFrame{in.ReadPlayerData()};
    case FrameKind::Heartbeat:
        return HeartbeatFrame{};
    }
    return std::nullopt;
}

} // namespace

FrameKind KindOf(const Frame& frame) {
    return static_cast<FrameKind>(frame.index() + 1);
}

std::vector<std::uint8_t> EncodeFrame(const Frame& frame) {
    ByteWriter out;
    out.U32(0);
    out.U8(static_cast<std::uint8_t>(KindOf(frame)));
    std::visit([&out](const auto& f) { Write(out, f); }, frame);
    out.PatchU32(0, static_cast<std::uint32_t>(out.Size() - kFrameHeaderSize));
    return out.Take();
}

std::optional<std::size_t> ReadFrameLength(std::span<const std::uint8_t, kFrameHeaderSize> prefix) {
    std::uint32_t length = ByteReader(prefix).U32();
    if (length == 0 || length > kMaxFrameBody)
        return std::nullopt;
    return length;
}

std::optional<Frame> DecodeFrameBody(std::span<const std::uint8_t> body) {
    ByteReader in(body);
    auto kind = static_cast<FrameKind>(in.U8());
    std::optional<Frame> frame = ReadBody(kind, in);
    if (!frame || !in.Done())
        return std::nullopt;
    return frame;
}

} // namespace platform::net
