// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

namespace platform::net {

// The address that a host name or an address stands for, as text. A dotted IPv4 address as
// it is; an IPv6 address as the system reads it, which may name its interface (fe80::1%eth0)
// when the system has that interface; a name as the system resolves it (the hosts file, then
// the name service): its first IPv4 address, or its first IPv6 one when it has none, so that
// a name with an IPv4 address is looked up as it always was. Nothing when there is none. A name
// may take the name service a while: never call it on the view's thread nor on the session's.
std::optional<std::string> ResolveHost(const std::string& host);

} // namespace platform::net
