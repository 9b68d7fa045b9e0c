// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/core/Bitmap.h"
#include "platform/core/Brush.h"
#include "platform/core/Color.h"
#include "platform/core/DC.h"
#include "platform/core/Region.h"
#include "platform/core/ResourceModule.h"
#include "tarvel/resources/Resources.h"

#include <optional>
#include <string>

// The platform's flags are 1 or 0 in an int; the program's are bool.
int boolToBOOL(const bool& b);
// Only exactly 1 is true: a stored 2 or -1 is not a valid flag.
bool BOOLTobool(const int& v);

// The decimal text of n, as "%d" writes it.
std::string IntToStr(const int& n);

// Replaces region by the window shape of region resource id. The resource is the platform's
// region data, little-endian 32-bit fields: header size 32, kind 1, rectangle count n, list
// size 16 n, the bounds (left, top, right, bottom), then n rectangles (left, top, right,
// bottom). No rectangles shape the window to nothing; a missing or malformed resource gives
// no shape, which shows the whole window.
void CreateCustomRgn(std::optional<platform::Region>& region, unsigned id,
                     const platform::ResourceModule& module = TarvelResources());

// Draws bitmap at its own size with its top-left corner at (x, y), leaving the pixels of the
// transparent colour undrawn.
void DrawTransparentBitmap(platform::DC& dc, const platform::Bitmap& bitmap, int x, int y,
                           const platform::Color& transparent);

// Releases what a drawing object holds; an empty one stays as it is.
void Util_DeleteGdiObject(platform::Bitmap& bitmap);
void Util_DeleteGdiObject(platform::Brush& brush);
void Util_DeleteGdiObject(std::optional<platform::Region>& region);

// Shows the decimal text of n in a plain message box: a diagnostic aid.
void AfxMessageBox(const int& n);

// Handles at most one pending message or due timer of the calling thread's message loop;
// returns at once when there is none, or when the thread has no loop.
void AppProcessMessage();
