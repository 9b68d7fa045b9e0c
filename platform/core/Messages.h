#pragma once

#include <cstdint>

namespace platform {

using UINT = unsigned int;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_USER = 1024;

// Messages that cross the programs and the table library.
constexpr UINT WM_CARD_CLICKED = WM_USER + 35;   // wParam: the CCard*, lParam: 0
constexpr UINT WM_PUBLIC_SETTING = WM_USER + 40; // wParam: control id, lParam: new value
constexpr UINT WM_CHAT_CHANGED = WM_USER + 100;

} // namespace platform
