// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/artwork/table/Shape.h"

#include <QRegion>
#include <algorithm>
#include <cstdint>

namespace tableart {

namespace {

constexpr int kHeaderSize = 32;
constexpr int kRectangles = 1;
constexpr int kInsideAlpha = 128;

std::vector<Box> Runs(const QImage& image, int y) {
    std::vector<Box> runs;
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width();) {
        if (qAlpha(line[x]) < kInsideAlpha) {
            ++x;
            continue;
        }
        const int left = x;
        while (x < image.width() && qAlpha(line[x]) >= kInsideAlpha) {
            ++x;
        }
        runs.push_back({left, y, x, y + 1});
    }
    return runs;
}

bool SameColumns(const std::vector<Box>& a, const std::vector<Box>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const Box& p, const Box& q) {
        return p.left == q.left && p.right == q.right;
    });
}

void PutInt(QByteArray& out, std::int32_t value) {
    for (int i = 0; i < 4; ++i) {
        out.append(char(std::uint32_t(value) >> (8 * i) & 0xff));
    }
}

void PutBox(QByteArray& out, const Box& box) {
    PutInt(out, box.left);
    PutInt(out, box.top);
    PutInt(out, box.right);
    PutInt(out, box.bottom);
}

Box Bounds(const std::vector<Box>& shape) {
    if (shape.empty()) {
        return {0, 0, 0, 0};
    }
    Box bounds = shape.front();
    for (const Box& box : shape) {
        bounds = {std::min(bounds.left, box.left), std::min(bounds.top, box.top),
                  std::max(bounds.right, box.right), std::max(bounds.bottom, box.bottom)};
    }
    return bounds;
}

} // namespace

std::vector<Box> ShapeOf(const QImage& picture) {
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    std::vector<Box> shape;
    std::vector<Box> band;
    for (int y = 0; y < image.height(); ++y) {
        std::vector<Box> runs = Runs(image, y);
        if (!band.empty() && SameColumns(band, runs)) {
            for (Box& box : band) {
                ++box.bottom;
            }
            continue;
        }
        shape.insert(shape.end(), band.begin(), band.end());
        band = std::move(runs);
    }
    shape.insert(shape.end(), band.begin(), band.end());
    return shape;
}

std::vector<Box> EllipseShape(int width, int top, int bottom) {
    QImage mask(width, bottom, QImage::Format_ARGB32);
    mask.fill(Qt::transparent);
    const double cx = width / 2.0, cy = (top + bottom) / 2.0;
    const double rx = width / 2.0, ry = (bottom - top) / 2.0;
    for (int y = top; y < bottom; ++y) {
        for (int x = 0; x < width; ++x) {
            const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
            if (dx * dx + dy * dy <= 1.0) {
                mask.setPixel(x, y, qRgba(0, 0, 0, 255));
            }
        }
    }
    return ShapeOf(mask);
}

QByteArray EncodeRegion(const std::vector<Box>& shape) {
    QByteArray out;
    PutInt(out, kHeaderSize);
    PutInt(out, kRectangles);
    PutInt(out, std::int32_t(shape.size()));
    PutInt(out, std::int32_t(16 * shape.size()));
    PutBox(out, Bounds(shape));
    for (const Box& box : shape) {
        PutBox(out, box);
    }
    return out;
}

void ClipToShape(QImage& image, const std::vector<Box>& shape, int scale) {
    QRegion inside;
    for (const Box& box : shape) {
        inside += QRect(box.left * scale, box.top * scale, (box.right - box.left) * scale,
                        (box.bottom - box.top) * scale);
    }
    image = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            line[x] = inside.contains(QPoint(x, y)) ? (line[x] | 0xff000000u) : 0u;
        }
    }
}

} // namespace tableart
