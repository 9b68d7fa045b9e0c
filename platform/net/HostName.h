// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

namespace platform::net {

// The dotted IPv4 address that a host name or a dotted address stands for: a dotted address
// as it is, a name as the system resolves it (the hosts file, then the name service), the
// first of its IPv4 addresses. Nothing when the name has none. A name may take the name
// service a while: never call it on the view's thread nor on the session's.
std::optional<std::string> ResolveIpv4(const std::string& host);

} // namespace platform::net
