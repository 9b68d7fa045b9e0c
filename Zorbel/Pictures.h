// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The table of PNG files inside the library, filled by the generated source.
namespace zorbel {

struct Png {
    const unsigned char* bytes;
    unsigned long size;
};

constexpr int kPictureCount = 42;

// [id - 1][scale - 1]
extern const Png pictures[kPictureCount][2];

} // namespace zorbel
