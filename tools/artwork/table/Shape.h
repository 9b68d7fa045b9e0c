// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QImage>
#include <vector>

// Window shapes: which pixels of a picture are seen, as the rectangle lists of a region
// resource.
namespace tableart {

// Pixels from (left, top) up to but not including (right, bottom).
struct Box {
    int left, top, right, bottom;
    bool operator==(const Box&) const = default;
};

// The pixels of `picture` whose alpha is at least 128: on each line its runs of such pixels,
// and lines whose runs are the same as the line above merged into one band of rectangles.
std::vector<Box> ShapeOf(const QImage& picture);

// An ellipse that spans `width` and the rows `top` to `bottom`: the pixels whose centres
// lie inside it.
std::vector<Box> EllipseShape(int width, int top, int bottom);

// The region resource, little-endian: a 32-byte header (its size 32, kind 1, the count n,
// 16 n, the bounding rectangle) and then the n rectangles as left, top, right, bottom.
QByteArray EncodeRegion(const std::vector<Box>& shape);

// Makes `image` (drawn at `scale`) opaque inside `shape` (given at scale 1) and clear
// outside it, so that the picture is exactly what its window shows.
void ClipToShape(QImage& image, const std::vector<Box>& shape, int scale);

} // namespace tableart
