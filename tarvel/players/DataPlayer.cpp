#include "tarvel/players/DataPlayer.h"

#include <cstring>

// The record travels over the network as raw bytes, so every byte is defined, padding too.
CDataPlayer::CDataPlayer() {
    std::memset(static_cast<void*>(this), 0, sizeof(CDataPlayer));
}

CDataPlayer::CDataPlayer(const CDataPlayer& other) {
    std::memcpy(static_cast<void*>(this), &other, sizeof(CDataPlayer));
}

CDataPlayer& CDataPlayer::operator=(const CDataPlayer& other) {
    if (this != &other)
        std::memcpy(static_cast<void*>(this), &other, sizeof(CDataPlayer));
    return *this;
}
