// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/core/Bitmap.h"
#include "platform/core/Brush.h"
#include "platform/core/Color.h"
#include "platform/core/Font.h"
#include "platform/core/Rect.h"

#include <string_view>

namespace platform {

// DrawText formats; combine with |.
enum : unsigned {
    DT_LEFT = 0x0,
    DT_CENTER = 0x1,
    DT_RIGHT = 0x2,
    DT_VCENTER = 0x4,
    DT_SINGLELINE = 0x20,
    DT_CALCRECT = 0x400,
};

// A drawing surface: what windows paint with. Coordinates are the window's client
// coordinates; right and bottom edges are exclusive. Texts are UTF-8, with '\n' breaking the
// line unless DT_SINGLELINE is given. Text state (font, colour, background mode) stays set
// until changed, as the painting code expects.
class DC {
public:
    virtual ~DC() = default;

    virtual void FillSolidRect(const Rect& r, Color c) = 0;
    virtual void FillRect(const Rect& r, const Brush& brush) = 0;
    // A one-pixel outline along the inside of r.
    virtual void FrameRect(const Rect& r, Color c) = 0;
    // Outlined with pen along the inside of r and filled with brush.
    virtual void Rectangle(const Rect& r, const Pen& pen, const Brush& brush) = 0;
    virtual void RoundRect(const Rect& r, Size ellipse, const Pen& pen, const Brush& brush) = 0;
    // From `from` up to, not including, `to`.
    virtual void Line(Point from, Point to, const Pen& pen) = 0;
    virtual void SetPixel(Point p, Color c) = 0;

    virtual void ExcludeClipRect(const Rect& r) = 0;
    // Back to the whole area being painted.
    virtual void ResetClip() = 0;

    virtual void SetFont(const Font& font) = 0;
    virtual Font GetFont() const = 0;
    virtual void SetTextColor(Color c) = 0;
    virtual Color GetTextColor() const = 0;
    // Transparent: text leaves the background as it is; opaque: it fills with the
    // background colour first.
    virtual void SetBkTransparent(bool transparent) = 0;
    virtual bool GetBkTransparent() const = 0;
    virtual void SetBkColor(Color c) = 0;
    // The size of a single line of text in the current font.
    virtual Size GetTextExtent(std::string_view text) = 0;
    virtual void TextOut(Point p, std::string_view text) = 0;
    // Draws text in r; with DT_CALCRECT draws nothing and widens or lowers r to fit it.
    // Returns the height of the text.
    virtual int DrawText(std::string_view text, Rect& r, unsigned format) = 0;

    // At its own size with its top-left corner at p.
    virtual void DrawBitmap(const Bitmap& bitmap, Point p) = 0;
    // Stretched smoothly into dest.
    virtual void StretchBitmap(const Bitmap& bitmap, const Rect& dest) = 0;
    // At its own size, leaving every pixel of the transparent colour undrawn.
    virtual void DrawTransparentBitmap(const Bitmap& bitmap, Point p, Color transparent) = 0;
    virtual void StretchPicture(const Picture& picture, const Rect& dest) = 0;
};

} // namespace platform
