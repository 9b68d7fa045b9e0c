// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/net/ApplicationDescription.h"
#include "platform/net/ByteReader.h"
#include "platform/net/ByteWriter.h"
#include "platform/net/EnumDatagrams.h"
#include "platform/net/Frames.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace platform::net;
using Bytes = std::vector<std::uint8_t>;

const Guid kApp{0xC32C8EC1, 0x2406, 0x498C, {0x87, 0x30, 0x50, 0x8C, 0x4F, 0xA1, 0x1C, 0xF3}};
const Guid kInstance{0x01020304, 0x0506, 0x0708, {9, 10, 11, 12, 13, 14, 15, 16}};

PlayerData Record(std::string_view text) {
    PlayerData data;
    for (char c : text)
        data.bytes[data.size++] = static_cast<std::uint8_t>(c);
    return data;
}

Bytes Body(const Frame& frame) {
    Bytes encoded = EncodeFrame(frame);
    return {encoded.begin() + kFrameHeaderSize, encoded.end()};
}

TEST(NetByteCodecTest, FieldsAreLittleEndianOneAfterAnother) {
    ByteWriter out;
    out.U8(0xAB);
    out.U16(0x1234);
    out.U32(0x89ABCDEF);
    out.WriteGuid(kInstance);
    out.WritePlayerData(Record("ab"));
    Bytes expected = {0xAB, 0x34, 0x12, 0xEF, 0xCD, 0xAB, 0x89, 4,  3,  2,  1, 6,   5,
                      8,    7,    9,    10,   11,   12,   13,   14, 15, 16, 2, 'a', 'b'};
    EXPECT_EQ(out.View(), expected);

    ByteReader in(expected);
    EXPECT_EQ(in.U8(), 0xAB);
    EXPECT_EQ(in.U16(), 0x1234);
    EXPECT_EQ(in.U32(), 0x89ABCDEFu);
    EXPECT_EQ(in.ReadGuid(), kInstance);
    EXPECT_EQ(in.ReadPlayerData(), Record("ab"));
    EXPECT_TRUE(in.Done());
}

TEST(NetByteCodecTest, AReadPastTheEndReadsNothingAndFailsForGood) {
    Bytes three = {1, 2, 3};
    ByteReader in(three);
    EXPECT_EQ(in.U16(), 0x0201);
    EXPECT_EQ(in.U32(), 0u);
    EXPECT_FALSE(in.Ok());
    EXPECT_EQ(in.U8(), 0) << "the byte left is not read once the reader failed";
    EXPECT_TRUE(in.Bytes(1).empty());
    EXPECT_EQ(in.Remaining(), 0u);
}

TEST(NetByteCodecTest, ARecordLongerThanThePlayerDataFails) {
    Bytes bytes(1 + 33, 'x');
    bytes[0] = 33;
    ByteReader in(bytes);
    in.ReadPlayerData();
    EXPECT_FALSE(in.Ok());
}

TEST(NetByteCodecTest, TheLengthPrefixIsCheckedBeforeTheBody) {
    auto length = [](std::uint32_t n) {
        std::array<std::uint8_t, kFrameHeaderSize> prefix{};
        for (int i = 0; i < 4; ++i)
            prefix[i] = static_cast<std::uint8_t>(n >> (8 * i));
        return ReadFrameLength(prefix);
    };
    EXPECT_EQ(length(1), 1u);
    EXPECT_EQ(length(kMaxFrameBody), kMaxFrameBody);
    EXPECT_FALSE(length(0));
    EXPECT_FALSE(length(kMaxFrameBody + 1));
    EXPECT_FALSE(length(0xFFFFFFFF));
}

const Member kListedHost{1, AddressFamily::None, {}, 2301, Record("h")};
const Member kListedIpv4{3, AddressFamily::Ipv4, {10, 0, 0, 3}, 40000, {}};
// fe80::1
const Member kListedIpv6{
    3, AddressFamily::Ipv6, {0xFE, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, 40000, {}};

std::vector<Frame> OneOfEachKind() {
    WelcomeFrame welcome{7, 1, 8, kInstance, 2301, 4, {}};
    welcome.members = {{1, AddressFamily::None, {}, 2301, Record("host")},
                       {3, AddressFamily::Ipv4, {127, 0, 0, 1}, 40000, Record("")},
                       {5,
                        AddressFamily::Ipv6,
                        {0xFD, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
                        40002,
                        Record("six")}};
    return {JoinFrame{kApp, 40001, Record("me")},
            welcome,
            RefuseFrame{static_cast<HRESULT>(0x80158610u)},
            MeetFrame{kInstance, 7, 40001, Record("me")},
            ReadyFrame{},
            AddFrame{9},
            RemoveFrame{3},
            DataFrame{Bytes(kMaxMessage, 0x5A)},
            InfoFrame{Record(std::string(kMaxPlayerData, 'n'))},
            HeartbeatFrame{}};
}

TEST(NetFrameCodecTest, EveryKindSurvivesTheRoundTrip) {
    for (const Frame& frame : OneOfEachKind()) {
        Bytes encoded = EncodeFrame(frame);
        std::array<std::uint8_t, kFrameHeaderSize> prefix{};
        std::copy_n(encoded.begin(), kFrameHeaderSize, prefix.begin());
        ASSERT_EQ(ReadFrameLength(prefix), encoded.size() - kFrameHeaderSize);
        std::optional<Frame> decoded = DecodeFrameBody(Body(frame));
        ASSERT_TRUE(decoded) << "kind " << static_cast<int>(KindOf(frame));
        EXPECT_EQ(decoded->index(), frame.index());
        EXPECT_EQ(EncodeFrame(*decoded), encoded);
    }
}

struct Malformed {
    std::string name;
    Frame frame;
    std::function<void(Bytes&)> spoil;
};

// The members' bytes after the welcome's fixed fields: the family, then as many address bytes
// as it has.
TEST(NetFrameCodecTest, AWelcomeListsEachAddressInTheBytesOfItsFamily) {
    const Bytes fixed = Body(WelcomeFrame{7, 1, 8, kInstance, 2301, 4, {}});
    auto members = [&](const Member& m) {
        Bytes body = Body(WelcomeFrame{7, 1, 8, kInstance, 2301, 4, {kListedHost, m}});
        return Bytes(body.begin() + static_cast<long>(fixed.size()), body.end());
    };
    const Bytes host = {1, 0, 0, 0, 0, 0xFD, 0x08, 1, 'h'};
    Bytes ipv4 = host;
    ipv4.insert(ipv4.end(), {3, 0, 0, 0, 4, 10, 0, 0, 3, 0x40, 0x9C, 0});
    Bytes ipv6 = host;
    ipv6.insert(ipv6.end(), {3, 0, 0, 0, 6, 0xFE, 0x80, 0, 0, 0,    0,    0,
                             0, 0, 0, 0, 0, 0,    0,    0, 1, 0x40, 0x9C, 0});
    EXPECT_EQ(members(kListedIpv4), ipv4);
    EXPECT_EQ(members(kListedIpv6), ipv6);
}

// Offsets are in the body: the kind at 0, a handshake's magic at 1 and version at 5; a
// welcome's first member at 39 (its family at 43), the second one's family at 52.
std::vector<Malformed> MalformedBodies() {
    WelcomeFrame welcome{7, 1, 8, kInstance, 2301, 4, {kListedHost}};
    WelcomeFrame withIpv4{7, 1, 8, kInstance, 2301, 4, {kListedHost, kListedIpv4}};
    WelcomeFrame withIpv6{7, 1, 8, kInstance, 2301, 4, {kListedHost, kListedIpv6}};
    auto cutAt = [](std::size_t size) { return [size](Bytes& b) { b.resize(size); }; };
    auto truncate = [](Bytes& b) { b.pop_back(); };
    auto extend = [](Bytes& b) { b.push_back(0); };
    return {
        {"kind 0", HeartbeatFrame{}, [](Bytes& b) { b[0] = 0; }},
        {"kind past the last", HeartbeatFrame{}, [](Bytes& b) { b[0] = 11; }},
        {"kind 255", HeartbeatFrame{}, [](Bytes& b) { b[0] = 255; }},
        {"join with a wrong magic", JoinFrame{kApp, 1, {}}, [](Bytes& b) { b[1] ^= 1; }},
        {"join with a wrong version", JoinFrame{kApp, 1, {}}, [](Bytes& b) { b[5] += 1; }},
        {"join cut short", JoinFrame{kApp, 1, Record("ab")}, truncate},
        {"join with a byte more", JoinFrame{kApp, 1, {}}, extend},
        {"join with a record of 33 bytes", JoinFrame{kApp, 1, {}},
         [](Bytes& b) {
             b.back() = 33;
             b.insert(b.end(), 33, 'x');
         }},
        {"welcome to id 0", welcome, [](Bytes& b) { b[7] = 0; }},
        {"welcome with 5 players at most", welcome, [](Bytes& b) { b[37] = 5; }},
        {"welcome listing 4 others", welcome, [](Bytes& b) { b[38] = 4; }},
        {"welcome listing id 0", welcome, [](Bytes& b) { b[39] = 0; }},
        {"welcome cut in a member", welcome, truncate},
        {"welcome with an address of family 5", welcome, [](Bytes& b) { b[43] = 5; }},
        {"welcome with an IPv4 address taken for IPv6", withIpv4, [](Bytes& b) { b[52] = 6; }},
        {"welcome with an IPv6 address taken for IPv4", withIpv6, [](Bytes& b) { b[52] = 4; }},
        {"welcome cut in an IPv4 address", withIpv4, cutAt(55)},
        {"welcome cut in an IPv6 address", withIpv6, cutAt(60)},
        {"refuse with a wrong magic", RefuseFrame{E_FAIL}, [](Bytes& b) { b[4] ^= 0x80; }},
        {"meet from id 0", MeetFrame{kInstance, 7, 1, {}}, [](Bytes& b) { b[23] = 0; }},
        {"ready with a byte more", ReadyFrame{}, extend},
        {"add of id 0", AddFrame{1}, [](Bytes& b) { b[1] = 0; }},
        {"remove cut short", RemoveFrame{1}, truncate},
        {"data without a byte", DataFrame{{1}}, truncate},
        {"info with a record of 33 bytes", InfoFrame{Record("a")},
         [](Bytes& b) {
             b[1] = 33;
             b.insert(b.end(), 32, 'x');
         }},
        {"info cut short", InfoFrame{Record("ab")}, truncate},
        {"heartbeat with a byte more", HeartbeatFrame{}, extend},
    };
}

TEST(NetFrameCodecTest, AMalformedBodyParsesToNothing) {
    for (const Malformed& m : MalformedBodies()) {
        Bytes body = Body(m.frame);
        ASSERT_TRUE(DecodeFrameBody(body)) << m.name << ": the unspoiled frame";
        m.spoil(body);
        EXPECT_FALSE(DecodeFrameBody(body)) << m.name;
    }
    EXPECT_FALSE(DecodeFrameBody({})) << "an empty body";
}

TEST(NetApplicationDescriptionTest, FieldsStandAtTheirOffsets) {
    ApplicationDescription d{DPNSESSION_MIGRATE_HOST | DPNSESSION_NODPNSVR, kInstance, kApp, 4, 3};
    std::array<std::uint8_t, kApplicationDescriptionSize> bytes = EncodeApplicationDescription(d);
    std::span<const std::uint8_t> all(bytes);
    auto u32 = [&](std::size_t at) { return ByteReader(all.subspan(at, 4)).U32(); };
    auto guid = [&](std::size_t at) { return ByteReader(all.subspan(at, 16)).ReadGuid(); };
    EXPECT_EQ(u32(0), 72u);
    EXPECT_EQ(u32(4), 0x44u);
    EXPECT_EQ(guid(8), kInstance);
    EXPECT_EQ(guid(24), kApp);
    EXPECT_EQ(u32(40), 4u);
    EXPECT_EQ(u32(44), 3u);
    EXPECT_TRUE(std::all_of(bytes.begin() + 48, bytes.end(), [](auto b) { return b == 0; }));
    EXPECT_EQ(DecodeApplicationDescription(bytes), d);
}

TEST(NetApplicationDescriptionTest, AWrongSizeParsesToNothing) {
    std::array<std::uint8_t, kApplicationDescriptionSize> bytes = EncodeApplicationDescription({});
    Bytes longer(bytes.begin(), bytes.end());
    longer.push_back(0);
    EXPECT_FALSE(DecodeApplicationDescription(longer));
    EXPECT_FALSE(DecodeApplicationDescription(std::span(bytes).first(71)));
    bytes[0] = 71;
    EXPECT_FALSE(DecodeApplicationDescription(bytes)) << "the size field";
}

TEST(NetEnumDatagramTest, QueryAndAnswerSurviveTheRoundTripAndNothingElseParses) {
    Bytes query = EncodeEnumQuery({kApp});
    EXPECT_EQ(query.size(), 23u);
    ASSERT_TRUE(DecodeEnumQuery(query));
    EXPECT_EQ(DecodeEnumQuery(query)->application, kApp);

    EnumAnswer answer{2305, {0, kInstance, kApp, 4, 2}};
    Bytes encoded = EncodeEnumAnswer(answer);
    EXPECT_EQ(encoded.size(), 81u);
    ASSERT_TRUE(DecodeEnumAnswer(encoded));
    EXPECT_EQ(DecodeEnumAnswer(encoded)->port, 2305);
    EXPECT_EQ(DecodeEnumAnswer(encoded)->description, answer.description);

    EXPECT_FALSE(DecodeEnumAnswer(query)) << "a query is no answer";
    EXPECT_FALSE(DecodeEnumQuery(encoded)) << "an answer is no query";
    EXPECT_FALSE(DecodeEnumQuery(std::span(query).first(22)));
    query[0] ^= 1;
    EXPECT_FALSE(DecodeEnumQuery(query)) << "a wrong magic";
}

} // namespace
