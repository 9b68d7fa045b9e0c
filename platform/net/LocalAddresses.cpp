// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/net/LocalAddresses.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>

namespace platform::net {

namespace {

std::uint32_t AddressOf(const sockaddr* a) {
    return a ? reinterpret_cast<const sockaddr_in*>(a)->sin_addr.s_addr : 0;
}

} // namespace

std::vector<LocalAddress> ReadLocalAddresses() {
    std::vector<LocalAddress> found;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return found;
    for (const ifaddrs* i = list; i; i = i->ifa_next) {
        if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET)
            continue;
        std::uint32_t address = AddressOf(i->ifa_addr);
        if (address != 0)
            found.push_back({address, address | ~AddressOf(i->ifa_netmask)});
    }
    freeifaddrs(list);
    return found;
}

std::vector<Endpoint> ListeningEndpoints(const std::vector<LocalAddress>& local,
                                         std::uint32_t bound, std::uint16_t port) {
    if (bound != 0)
        return {{DottedAddress(bound), port}};
    std::vector<Endpoint> outside, loopback;
    for (const LocalAddress& a : local) {
        bool isLoopback = (ntohl(a.address) >> 24) == 127;
        (isLoopback ? loopback : outside).push_back({DottedAddress(a.address), port});
    }
    outside.insert(outside.end(), loopback.begin(), loopback.end());
    return outside;
}

std::string DottedAddress(std::uint32_t networkOrder) {
    in_addr a{networkOrder};
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &a, text, sizeof text);
    return text;
}

} // namespace platform::net
