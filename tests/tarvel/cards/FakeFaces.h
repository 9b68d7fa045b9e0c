// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Zorbel/Zorbel.h"

// A card-face library that answers every id with what the test told it, so that the tests
// can hand the pack what a broken library would: it is loaded by its path in place of the
// real one, and the test keeps it loaded to tell it what to answer.
extern "C" {
// What ZorbelBitmap answers from now on for every id at that scale (1 or 2).
ZORBEL_EXPORT void FakeFacesAnswer(int scale, const unsigned char* bytes, unsigned long size);
}
