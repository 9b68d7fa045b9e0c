// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target for the game messages a peer receives. A message that parses must survive
// its own builder: built again it has its type's size and parses to the same bytes.
#include "Marlink/net/GameMessage.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace {

void Require(bool holds) {
    if (!holds)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const std::optional<gamemsg::GameMessage> message = gamemsg::Parse(bytes);
    if (!message)
        return 0;
    Require(size >= gamemsg::SizeOf(bytes[0]) && gamemsg::CodeOf(*message) == bytes[0]);
    const std::vector<std::uint8_t> built = gamemsg::Build(*message);
    Require(built.size() == gamemsg::SizeOf(bytes[0]));
    const std::optional<gamemsg::GameMessage> again = gamemsg::Parse(built);
    Require(again && gamemsg::Build(*again) == built);
    return 0;
}
