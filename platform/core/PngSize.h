// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/core/Size.h"

#include <cstdint>
#include <span>

namespace platform {

// The width and height that a PNG's header chunk gives, when the bytes are exactly one PNG
// file: the signature, the header chunk first, every chunk inside the bytes, and the end
// chunk last, ending where the bytes end. 0 x 0 for anything else. Nothing is decoded and
// nothing is read beyond the bytes, so a length that a library got wrong is caught here.
Size PngSize(std::span<const std::uint8_t> png);

} // namespace platform
