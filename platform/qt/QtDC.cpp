// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/QtDC.h"

#include "platform/qt/QtPicture.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace platform::qt {
namespace {

QColor ToQColor(Color c) {
    return QColor(c.r, c.g, c.b);
}

QRect ToQRect(const Rect& r) {
    return QRect(r.left, r.top, r.Width(), r.Height());
}

QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString FamilyFor(const std::string& face) {
    if (face == "Times New Roman") {
        return QStringLiteral("Liberation Serif");
    }
    if (face == "Arial" || face == "MS Shell Dlg" || face == "Microsoft Sans Serif") {
        return QStringLiteral("Liberation Sans");
    }
    return QString::fromStdString(face);
}

// A width of 0 draws one pixel, as on the platform the painting code was written for.
int PenWidth(const Pen& pen) {
    return pen.null ? 0 : std::max(pen.width, 1);
}

// A negative height is the character height, which is the pixel size. A positive one is the
// cell height (ascent + descent): the largest pixel size whose cell fits in it. The face's
// proportion gives the size to within a step; the rounding of its ascent and descent decides
// the last one.
void SetHeight(QFont& q, int height) {
    if (height <= 0) {
        q.setPixelSize(std::max(-height, 1));
        return;
    }
    q.setPixelSize(height);
    const QFontMetricsF proportion(q);
    const qreal cell = proportion.ascent() + proportion.descent();
    int size = cell > 0 ? static_cast<int>(std::ceil(height * height / cell)) : height;
    for (;; --size) {
        q.setPixelSize(size);
        if (size == 1 || QFontMetrics(q).height() <= height) {
            return;
        }
    }
}

} // namespace

QFont ToQFont(const Font& font) {
    QFont q(FamilyFor(font.face));
    q.setHintingPreference(QFont::PreferNoHinting);
    q.setWeight(font.weight <= 0 ? QFont::Normal
                                 : static_cast<QFont::Weight>(std::min(font.weight, 1000)));
    SetHeight(q, font.height);
    // A width is an average character width: stretch the face to it.
    if (font.width > 0) {
        const int natural = QFontMetrics(q).averageCharWidth();
        q.setStretch(std::clamp(font.width * 100 / std::max(natural, 1), 1, 4000));
    }
    return q;
}

QtDC::QtDC(QPainter& painter, const Rect& area)
    : painter_(painter), area_(ToQRect(area)), qfont_(ToQFont(font_)) {
    painter_.save();
    if (painter_.hasClipping()) {
        area_ &= painter_.clipRegion();
    }
    clip_ = area_;
    painter_.setClipRegion(clip_);
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter_.setBrushOrigin(0, 0);
    painter_.setFont(qfont_);
}

QtDC::~QtDC() {
    painter_.restore();
}

// Qt's raster engine hands a pattern or picture fill of 96 lines or more to a pool of its own
// threads, one a core, kept for 30 s after: such a fill is painted a band of fewer lines at a
// time, one rectangle of the clip at a time, so that painting starts no thread. Each band
// paints the same pixels the whole fill would there.
template <class Paint> void QtDC::InBands(const QRect& bounds, Paint paint) {
    const qreal density = std::max(painter_.device()->devicePixelRatioF(), 1.0);
    const int lines = std::max(1, static_cast<int>(kBandLines / std::ceil(density)));
    const QRegion parts = clip_.intersected(bounds);
    for (const QRect& rect : parts) {
        for (int top = rect.top(); top <= rect.bottom(); top += lines) {
            painter_.setClipRect(
                QRect(rect.left(), top, rect.width(), std::min(lines, rect.bottom() + 1 - top)));
            paint();
        }
    }
    painter_.setClipRegion(clip_);
}

void QtDC::FillSolidRect(const Rect& r, Color c) {
    if (!r.IsRectEmpty()) {
        painter_.fillRect(ToQRect(r), ToQColor(c));
    }
}

void QtDC::FillRect(const Rect& r, const Brush& brush) {
    if (r.IsRectEmpty() || brush.kind == Brush::Kind::Null) {
        return;
    }
    const QBrush fill = ToQBrush(brush);
    if (brush.kind == Brush::Kind::Pattern) {
        InBands(ToQRect(r), [&] { painter_.fillRect(ToQRect(r), fill); });
    } else {
        painter_.fillRect(ToQRect(r), fill);
    }
}

void QtDC::FrameRect(const Rect& r, Color c) {
    Frame(r, 1, c);
}

void QtDC::Rectangle(const Rect& r, const Pen& pen, const Brush& brush) {
    const int w = PenWidth(pen);
    FillRect({r.left + w, r.top + w, r.right - w, r.bottom - w}, brush);
    if (w > 0) {
        Frame(r, w, pen.color);
    }
}

void QtDC::RoundRect(const Rect& r, Size ellipse, const Pen& pen, const Brush& brush) {
    if (r.IsRectEmpty()) {
        return;
    }
    // The pen's middle runs half its width inside r, so that its outer edge is r's edge.
    const qreal w = PenWidth(pen);
    const QRectF path(r.left + w / 2, r.top + w / 2, r.Width() - w, r.Height() - w);
    painter_.setPen(w > 0 ? QPen(ToQColor(pen.color), w, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin)
                          : QPen(Qt::NoPen));
    painter_.setBrush(ToQBrush(brush));
    const auto draw = [&] { painter_.drawRoundedRect(path, ellipse.cx / 2.0, ellipse.cy / 2.0); };
    if (brush.kind == Brush::Kind::Pattern) {
        InBands(ToQRect(r), draw);
    } else {
        draw();
    }
}

void QtDC::Line(Point from, Point to, const Pen& pen) {
    if (pen.null) {
        return;
    }
    // A flat cap ends the aliased line before its end point.
    painter_.setPen(QPen(ToQColor(pen.color), PenWidth(pen), Qt::SolidLine, Qt::FlatCap));
    painter_.drawLine(QPoint(from.x, from.y), QPoint(to.x, to.y));
}

void QtDC::SetPixel(Point p, Color c) {
    painter_.fillRect(QRect(p.x, p.y, 1, 1), ToQColor(c));
}

void QtDC::ExcludeClipRect(const Rect& r) {
    clip_ -= ToQRect(r);
    painter_.setClipRegion(clip_);
}

void QtDC::ResetClip() {
    clip_ = area_;
    painter_.setClipRegion(clip_);
}

void QtDC::SetFont(const Font& font) {
    font_ = font;
    qfont_ = ToQFont(font);
    painter_.setFont(qfont_);
}

Size QtDC::GetTextExtent(std::string_view text) {
    const QFontMetrics metrics(qfont_, painter_.device());
    return {metrics.horizontalAdvance(ToQString(text)), metrics.height()};
}

void QtDC::TextOut(Point p, std::string_view text) {
    TextLine(p.x, p.y, ToQString(text));
}

int QtDC::DrawText(std::string_view text, Rect& r, unsigned format) {
    const QFontMetrics metrics(qfont_, painter_.device());
    const QString all = ToQString(text);
    const QStringList lines =
        (format & DT_SINGLELINE) ? QStringList{all} : all.split(QLatin1Char('\n'));
    const int lineHeight = metrics.height();
    const int height = lineHeight * static_cast<int>(lines.size());
    if (format & DT_CALCRECT) {
        int width = 0;
        for (const QString& line : lines) {
            width = std::max(width, metrics.horizontalAdvance(line));
        }
        r.right = r.left + width;
        r.bottom = r.top + height;
        return height;
    }
    int y = r.top;
    if ((format & DT_SINGLELINE) && (format & DT_VCENTER)) {
        y += (r.Height() - lineHeight) / 2;
    }
    for (const QString& line : lines) {
        const int width = metrics.horizontalAdvance(line);
        int x = r.left;
        if (format & DT_CENTER) {
            x += (r.Width() - width) / 2;
        } else if (format & DT_RIGHT) {
            x = r.right - width;
        }
        TextLine(x, y, line);
        y += lineHeight;
    }
    return height;
}

void QtDC::DrawBitmap(const Bitmap& bitmap, Point p) {
    StretchBitmap(bitmap, Rect::FromPosSize(p, bitmap.size));
}

void QtDC::StretchBitmap(const Bitmap& bitmap, const Rect& dest) {
    if (bitmap.picture) {
        StretchPicture(*bitmap.picture, dest);
    }
}

void QtDC::DrawTransparentBitmap(const Bitmap& bitmap, Point p, Color transparent) {
    const QImage* image = ImageFor(bitmap.picture.get());
    if (image == nullptr || bitmap.IsNull()) {
        return;
    }
    QImage masked = image->convertToFormat(QImage::Format_ARGB32);
    const QRgb key = qRgb(transparent.r, transparent.g, transparent.b);
    for (int y = 0; y < masked.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(masked.scanLine(y));
        std::replace_if(
            row, row + masked.width(), [key](QRgb px) { return (px | 0xFF000000u) == key; }, 0u);
    }
    const QRect dest = ToQRect(Rect::FromPosSize(p, bitmap.size));
    InBands(dest, [&] { painter_.drawImage(dest, masked); });
}

void QtDC::StretchPicture(const Picture& picture, const Rect& dest) {
    if (const QImage* image = ImageFor(&picture); image && !dest.IsRectEmpty()) {
        InBands(ToQRect(dest), [&] { painter_.drawImage(ToQRect(dest), *image); });
    }
}

const QImage* QtDC::ImageFor(const Picture* picture) const {
    const auto* q = dynamic_cast<const QtPicture*>(picture);
    if (q == nullptr) {
        return nullptr;
    }
    const QImage& image = q->ImageFor(painter_.device()->devicePixelRatioF() > 1.0);
    return image.isNull() ? nullptr : &image;
}

QBrush QtDC::ToQBrush(const Brush& brush) const {
    switch (brush.kind) {
    case Brush::Kind::Solid:
        return QBrush(ToQColor(brush.color));
    case Brush::Kind::Pattern:
        if (const QImage* image = ImageFor(brush.pattern.picture.get())) {
            return QBrush(*image);
        }
        break;
    case Brush::Kind::Null:
        break;
    }
    return QBrush(Qt::NoBrush);
}

void QtDC::Frame(const Rect& r, int width, Color c) {
    const int w = std::min({width, r.Width(), r.Height()});
    if (w <= 0) {
        return;
    }
    FillSolidRect({r.left, r.top, r.right, r.top + w}, c);
    FillSolidRect({r.left, r.bottom - w, r.right, r.bottom}, c);
    FillSolidRect({r.left, r.top + w, r.left + w, r.bottom - w}, c);
    FillSolidRect({r.right - w, r.top + w, r.right, r.bottom - w}, c);
}

void QtDC::TextLine(int x, int y, const QString& line) {
    const QFontMetrics metrics(qfont_, painter_.device());
    if (!bkTransparent_) {
        painter_.fillRect(QRect(x, y, metrics.horizontalAdvance(line), metrics.height()),
                          ToQColor(bkColor_));
    }
    painter_.setPen(ToQColor(textColor_));
    painter_.drawText(QPoint(x, y + metrics.ascent()), line);
}

} // namespace platform::qt
