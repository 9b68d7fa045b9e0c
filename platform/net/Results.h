// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/core/Status.h"

namespace platform::net {

using platform::E_FAIL;
using platform::E_INVALIDARG;
using platform::FAILED;
using platform::HRESULT;
using platform::S_OK;
using platform::SUCCEEDED;

// Result codes of the session layer, in one place: the facility code 0x15 gives the
// 0x8015xxxx values callers compare against.
constexpr HRESULT DPNERR_ALREADYCONNECTED = static_cast<HRESULT>(0x80158060u);
constexpr HRESULT DPNERR_ALREADYINITIALIZED = static_cast<HRESULT>(0x80158080u);
constexpr HRESULT DPNERR_BUFFERTOOSMALL = static_cast<HRESULT>(0x80158100u);
constexpr HRESULT DPNERR_CONNECTIONLOST = static_cast<HRESULT>(0x80158160u);
constexpr HRESULT DPNERR_HOSTREJECTEDCONNECTION = static_cast<HRESULT>(0x80158260u);
constexpr HRESULT DPNERR_INVALIDAPPLICATION = static_cast<HRESULT>(0x80158300u);
constexpr HRESULT DPNERR_INVALIDDEVICEADDRESS = static_cast<HRESULT>(0x80158320u);
constexpr HRESULT DPNERR_INVALIDHANDLE = static_cast<HRESULT>(0x80158360u);
constexpr HRESULT DPNERR_INVALIDHOSTADDRESS = static_cast<HRESULT>(0x80158370u);
constexpr HRESULT DPNERR_INVALIDPLAYER = static_cast<HRESULT>(0x80158420u);
constexpr HRESULT DPNERR_NOCONNECTION = static_cast<HRESULT>(0x80158480u);
constexpr HRESULT DPNERR_NORESPONSE = static_cast<HRESULT>(0x80158510u);
constexpr HRESULT DPNERR_NOTALLOWED = static_cast<HRESULT>(0x80158520u);
constexpr HRESULT DPNERR_SENDTOOLARGE = static_cast<HRESULT>(0x80158600u);
constexpr HRESULT DPNERR_SESSIONFULL = static_cast<HRESULT>(0x80158610u);
constexpr HRESULT DPNERR_TIMEDOUT = static_cast<HRESULT>(0x80158630u);
constexpr HRESULT DPNERR_UNINITIALIZED = static_cast<HRESULT>(0x80158640u);
constexpr HRESULT DPNERR_USERCANCEL = static_cast<HRESULT>(0x80158650u);

} // namespace platform::net
