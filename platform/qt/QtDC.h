// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/core/DC.h"

#include <QFont>
#include <QImage>
#include <QRegion>

class QPainter;

namespace platform::qt {

// The display font for a font of the painting code: the Windows face names are mapped to
// their metric-compatible Liberation faces, a negative height is the character height (the
// pixel size), a positive one the cell height (ascent + descent, the line the text takes),
// and the weight keeps its 100 .. 900 scale (0 is normal).
QFont ToQFont(const Font& font);

// A drawing surface over a painter that is already active: a widget being painted, or an
// image. `area` is the part being painted, in the painter's coordinates; drawing is clipped
// to it. Shapes, lines and pixels are drawn pixel-exact (no antialiasing); pictures are
// scaled smoothly, and on a dense screen (device pixel ratio above 1) a bitmap's 2x picture
// is drawn where it has one. It starts like a fresh platform surface: black text on an
// opaque white background. The painter's own state is restored when the surface goes.
class QtDC : public DC {
public:
    QtDC(QPainter& painter, const Rect& area);
    ~QtDC() override;
    QtDC(const QtDC&) = delete;
    QtDC& operator=(const QtDC&) = delete;

    void FillSolidRect(const Rect& r, Color c) override;
    void FillRect(const Rect& r, const Brush& brush) override;
    void FrameRect(const Rect& r, Color c) override;
    void Rectangle(const Rect& r, const Pen& pen, const Brush& brush) override;
    void RoundRect(const Rect& r, Size ellipse, const Pen& pen, const Brush& brush) override;
    void Line(Point from, Point to, const Pen& pen) override;
    void SetPixel(Point p, Color c) override;

    void ExcludeClipRect(const Rect& r) override;
    void ResetClip() override;

    void SetFont(const Font& font) override;
    Font GetFont() const override { return font_; }
    void SetTextColor(Color c) override { textColor_ = c; }
    Color GetTextColor() const override { return textColor_; }
    void SetBkTransparent(bool transparent) override { bkTransparent_ = transparent; }
    bool GetBkTransparent() const override { return bkTransparent_; }
    void SetBkColor(Color c) override { bkColor_ = c; }
    Size GetTextExtent(std::string_view text) override;
    void TextOut(Point p, std::string_view text) override;
    int DrawText(std::string_view text, Rect& r, unsigned format) override;

    void DrawBitmap(const Bitmap& bitmap, Point p) override;
    void StretchBitmap(const Bitmap& bitmap, const Rect& dest) override;
    void DrawTransparentBitmap(const Bitmap& bitmap, Point p, Color transparent) override;
    void StretchPicture(const Picture& picture, const Rect& dest) override;

private:
    // The most lines of a pattern that one fill paints.
    static constexpr int kBandLines = 64;

    // The picture's image for this device: its 2x one on a dense screen; null when it is
    // not a picture of this display layer.
    const QImage* ImageFor(const Picture* picture) const;
    QBrush ToQBrush(const Brush& brush) const;
    // Paints a pattern or a picture over bounds a band at a time.
    template <class Paint> void InBands(const QRect& bounds, Paint paint);
    // A frame of the given width along the inside of r.
    void Frame(const Rect& r, int width, Color c);
    // One line of text with its top-left corner at (x, y), on the background if opaque.
    void TextLine(int x, int y, const QString& line);

    QPainter& painter_;
    QRegion area_;
    QRegion clip_;
    Font font_;
    QFont qfont_;
    Color textColor_ = RGB(0, 0, 0);
    Color bkColor_ = RGB(255, 255, 255);
    bool bkTransparent_ = false;
};

} // namespace platform::qt
