// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace platform {

using UINT = unsigned int;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

constexpr UINT WM_TIMER = 0x0113;
// Asks a frame to bring the state of its toolbar up to date.
constexpr UINT WM_IDLEUPDATECMDUI = 0x0363;

// Key codes that the programs answer.
constexpr unsigned VK_F1 = 0x70;
constexpr unsigned VK_F2 = 0x71;
constexpr unsigned VK_F3 = 0x72;

// Mouse key flags.
constexpr unsigned MK_LBUTTON = 0x1;
constexpr unsigned MK_RBUTTON = 0x2;
constexpr unsigned MK_SHIFT = 0x4;
constexpr unsigned MK_CONTROL = 0x8;
constexpr UINT WM_USER = 1024;
// The first message number left to a program for its own use.
constexpr UINT WM_APP = 0x8000;

// Messages that cross the programs and the table library.
constexpr UINT WM_CARD_CLICKED = WM_USER + 35;   // wParam: the CCard*, lParam: 0
constexpr UINT WM_PUBLIC_SETTING = WM_USER + 40; // wParam: control id, lParam: new value
constexpr UINT WM_CHAT_CHANGED = WM_USER + 100;
// Posted to its parent by an animation that no step awaits (a coin's spin, the bank's blink,
// the search bar) when it ends: the table may be idle from then on.
constexpr UINT WM_ANIMATION_ENDED = WM_USER + 101;

} // namespace platform
