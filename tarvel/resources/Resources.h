// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/core/ResourceModule.h"

// The table library's own resources: bitmaps, shapes, sounds and icons by numeric id. The
// ids of the pictures and shapes are in tarvel/resources/ResourceIds.h.

// Sounds.
constexpr unsigned kSoundCardLaid = 1057;    // a card laid on the table
constexpr unsigned kSoundCardBack = 1058;    // a card back in its place after a short shake
constexpr unsigned kSoundCoinLanding = 1056; // the flying coin arriving

// The module over the resources compiled into the library. A (type, id, scale) that the
// library does not carry gives empty bytes; sounds and shapes exist at scale 1 only.
const platform::ResourceModule& TarvelResources();
