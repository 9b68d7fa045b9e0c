// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>

namespace platform::qt {

// The sounds are played by a module of our own, which alone links Qt Multimedia (two dozen
// libraries that a program which may never sound should not load at its start). It is opened
// by this name through the ordinary library search at the first sound and stays loaded; where
// it, or Qt Multimedia, cannot be loaded, every sound is silent, as without an audio device.
extern std::string soundModuleName;

// The module's entry point, by this name: plays the WAVE sound of that id, on the thread of
// the application, which exists.
constexpr const char* kSoundPlayer = "VelkorSoundPlay";
using SoundPlayer = void (*)(unsigned id, const char* wave, std::size_t size);

} // namespace platform::qt
