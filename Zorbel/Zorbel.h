// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// libZorbel.so, the card-face library: PNG pictures of the 36 card faces and the six backs,
// each 71 x 96 pixels at scale 1 and 142 x 192 at scale 2. The library needs nothing beyond
// the C runtime; it is loaded by name (dlopen "libZorbel.so") and asked through this C call.
//
// Ids: 1 .. 36 are the faces, id = (suit - 1) * 9 + rank, rank 1 six .. 9 ace; suit 1 is
// spades, 2 hearts, 3 clubs, 4 diamonds. 37 .. 42 are the backs, id = 37 + shirt number.
// The corners outside a small rounded outline are transparent.

#define ZORBEL_EXPORT __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

// The PNG file of picture `id` at `scale` (1 or 2), and its length in *size. Null, with
// *size 0, for any other id or scale. The bytes belong to the library and stay valid while
// it is loaded. `size` may be null.
ZORBEL_EXPORT const unsigned char* ZorbelBitmap(int id, int scale, unsigned long* size);

#ifdef __cplusplus
}
#endif
