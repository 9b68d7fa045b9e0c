// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/net/Events.h"
#include "platform/net/Network.h"

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace platform::net {

class Enumeration;

// The running host enumerations of a peer, by handle.
class EnumerationList {
public:
    using Emit = std::function<void(Event)>;

    EnumerationList(Network& network, Emit emit);
    // A broadcast (255.255.255.255) from a machine with only its loopback interface goes out
    // from 127.0.0.1, the one address such a machine can broadcast from.
    HRESULT Start(Handle handle, const Guid& application, const std::string& host,
                  std::uint16_t port, std::chrono::milliseconds timeout);
    // False when no enumeration has that handle.
    bool Cancel(Handle handle);
    void CancelAll();

private:
    Network& network_;
    Emit emit_;
    std::map<Handle, std::shared_ptr<Enumeration>> running_;
};

} // namespace platform::net
