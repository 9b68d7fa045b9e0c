// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the fuzzer's seed corpus with the session's own writers: one valid frame of each kind,
// both enumeration datagrams, and broken copies of them (cut short, a prefix too long, a wrong
// magic). Usage: SeedCorpus FOLDER
#include "platform/net/EnumDatagrams.h"
#include "platform/net/Frames.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace platform::net;
using Bytes = std::vector<std::uint8_t>;

const Guid kApplication{0x1234ABCD, 0x0102, 0x0304, {1, 2, 3, 4, 5, 6, 7, 8}};

PlayerData Record() {
    PlayerData data;
    data.size = 5;
    data.bytes = {'V', 'e', 'l', 'k', 'o'};
    return data;
}

std::vector<Frame> ValidFrames() {
    Member host{1, AddressFamily::None, {}, 2301, Record()};
    Member guest{2, AddressFamily::Ipv4, {127, 0, 0, 1}, 40000, Record()};
    Member guest6{3,
                  AddressFamily::Ipv6,
                  {0xFD, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2},
                  40001,
                  Record()};
    return {JoinFrame{kApplication, 2302, Record()},
            WelcomeFrame{4, 1, 5, kApplication, 2301, 4, {host, guest, guest6}},
            RefuseFrame{DPNERR_SESSIONFULL},
            MeetFrame{kApplication, 2, 2303, Record()},
            ReadyFrame{},
            AddFrame{3},
            RemoveFrame{2},
            DataFrame{{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
            InfoFrame{Record()},
            HeartbeatFrame{}};
}

ApplicationDescription Description() {
    return {DPNSESSION_MIGRATE_HOST | DPNSESSION_NODPNSVR, kApplication, kApplication, 4, 2};
}

void Write(const std::string& folder, const std::string& name, const Bytes& bytes) {
    std::ofstream(folder + "/" + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
}

Bytes Cut(Bytes bytes) {
    bytes.resize(bytes.size() / 2);
    return bytes;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    std::string folder = argv[1];
    int n = 0;
    for (const Frame& frame : ValidFrames()) {
        Bytes bytes = EncodeFrame(frame);
        std::string name = "frame-" + std::to_string(++n);
        Write(folder, name, bytes);
        Write(folder, name + "-cut", Cut(bytes));
    }
    Bytes tooLong = EncodeFrame(DataFrame{{1, 2, 3}});
    tooLong[0] = tooLong[1] = 0xFF;
    Write(folder, "frame-too-long", tooLong);
    Bytes wrongMagic = EncodeFrame(ValidFrames().front());
    wrongMagic[kFrameHeaderSize + 1] ^= 0xFF;
    Write(folder, "frame-wrong-magic", wrongMagic);
    Bytes query = EncodeEnumQuery({kApplication});
    Bytes answer = EncodeEnumAnswer({2301, Description()});
    Write(folder, "enum-query", query);
    Write(folder, "enum-answer", answer);
    Write(folder, "enum-answer-cut", Cut(answer));
    query[0] ^= 0xFF;
    Write(folder, "enum-query-wrong-magic", query);
    return 0;
}
