// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/net/Types.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform::net {

// An IPv4 address of this machine and its broadcast address, both in network byte order.
struct LocalAddress {
    std::uint32_t address = 0;
    std::uint32_t broadcast = 0;
};

// Every IPv4 interface address but 0.0.0.0, in the order the system lists them; the broadcast
// address is the address with every host bit of its netmask set.
std::vector<LocalAddress> ReadLocalAddresses();
// Where a peer listening on bound (network byte order, 0 for every interface) and port can be
// reached: the one bound address, or every interface address of local with the loopback ones
// last, since the first is the one a user tells the others.
std::vector<Endpoint> ListeningEndpoints(const std::vector<LocalAddress>& local,
                                         std::uint32_t bound, std::uint16_t port);
// Dotted decimal of an address in network byte order.
std::string DottedAddress(std::uint32_t networkOrder);

} // namespace platform::net
