// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvel/players/DataPlayer.h"

#include <cstring>

// The record travels over the network as raw bytes, so every byte is defined, padding too.
CDataPlayer::CDataPlayer() {
    std::memset(static_cast<void*>(this), 0, sizeof(CDataPlayer));
}
