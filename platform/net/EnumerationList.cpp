// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/net/EnumerationList.h"

#include "platform/net/Enumeration.h"
#include "platform/net/LocalAddresses.h"

#include <algorithm>
#include <arpa/inet.h>

namespace platform::net {

namespace {

bool OnlyLoopback(const std::vector<LocalAddress>& all) {
    return std::ranges::all_of(all, [](const LocalAddress& a) {
        return asio::ip::address_v4(ntohl(a.address)).is_loopback();
    });
}

} // namespace

EnumerationList::EnumerationList(Network& network, Emit emit)
    : network_(network), emit_(std::move(emit)) {}

HRESULT EnumerationList::Start(Handle handle, const Guid& application, const std::string& host,
                               std::uint16_t port, std::chrono::milliseconds timeout) {
    asio::error_code ec;
    asio::ip::address address = asio::ip::make_address(host, ec);
    if (ec || port == 0)
        return DPNERR_INVALIDHOSTADDRESS;
    bool bindLoopback = address == asio::ip::address(asio::ip::address_v4::broadcast()) &&
                        OnlyLoopback(network_.LocalAddresses());
    auto enumeration = std::make_shared<Enumeration>(
        network_, handle, application, emit_, [this](Handle ended) { running_.erase(ended); });
    if (HRESULT hr = enumeration->Start({address, port}, bindLoopback, timeout); FAILED(hr))
        return hr;
    running_[handle] = enumeration;
    return S_OK;
}

bool EnumerationList::Cancel(Handle handle) {
    auto at = running_.find(handle);
    if (at == running_.end())
        return false;
    std::shared_ptr<Enumeration> enumeration = at->second;
    enumeration->Cancel();
    return true;
}

void EnumerationList::CancelAll() {
    std::map<Handle, std::shared_ptr<Enumeration>> running = running_;
    for (auto& [handle, enumeration] : running)
        enumeration->Cancel();
}

} // namespace platform::net
