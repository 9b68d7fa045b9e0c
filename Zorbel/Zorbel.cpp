// SPDX-License-Identifier: GPL-3.0-or-later
#include "Zorbel/Zorbel.h"

#include "Zorbel/Pictures.h"

extern "C" const unsigned char* ZorbelBitmap(int id, int scale, unsigned long* size) {
    const bool known = id >= 1 && id <= zorbel::kPictureCount && (scale == 1 || scale == 2);
    const zorbel::Png png = known ? zorbel::pictures[id - 1][scale - 1] : zorbel::Png{nullptr, 0};
    if (size != nullptr) {
        *size = png.size;
    }
    return png.bytes;
}
