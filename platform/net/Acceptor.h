// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace platform::net {

// Where the session takes incoming streams, of one address family, until it is closed.
class Acceptor {
public:
    virtual ~Acceptor() = default;
    virtual std::uint16_t Port() const = 0;
    // Nothing is accepted nor handed over any more.
    virtual void Close() = 0;
};

} // namespace platform::net
