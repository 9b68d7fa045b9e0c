// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/net/HostName.h"

#include <arpa/inet.h>
#include <memory>
#include <netdb.h>
#include <sys/socket.h>

namespace platform::net {

namespace {

// The first address of family that host stands for, as text.
std::optional<std::string> FirstAddress(const std::string& host, int family, int flags) {
    addrinfo hints{};
    hints.ai_family = family;
    hints.ai_socktype = SOCK_DGRAM;
    hints.ai_flags = flags;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found)
        return std::nullopt;
    const std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> owned(found, freeaddrinfo);
    char text[NI_MAXHOST] = {};
    if (getnameinfo(found->ai_addr, found->ai_addrlen, text, sizeof text, nullptr, 0,
                    NI_NUMERICHOST) != 0)
        return std::nullopt;
    return std::string(text);
}

} // namespace

std::optional<std::string> ResolveHost(const std::string& host) {
    in_addr numeric{};
    if (inet_pton(AF_INET, host.c_str(), &numeric) == 1)
        return host;
    if (host.empty())
        return std::nullopt;
    // No name has a colon: such a text is an IPv6 address or nothing, and asks no name service.
    if (host.find(':') != std::string::npos)
        return FirstAddress(host, AF_INET6, AI_NUMERICHOST);
    if (std::optional<std::string> ipv4 = FirstAddress(host, AF_INET, 0))
        return ipv4;
    return FirstAddress(host, AF_INET6, 0);
}

} // namespace platform::net
