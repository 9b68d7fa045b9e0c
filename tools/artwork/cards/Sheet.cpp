// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/artwork/cards/Sheet.h"

#include "tools/artwork/cards/Canvas.h"

#include <QFont>
#include <QPainter>

namespace cardart {

namespace {

constexpr int kGap = 6;
constexpr int kColumns = 9;
constexpr int kLabelHeight = 22;
// The sizes the table shrinks its cards to.
const QSize kTableSizes[] = {{60, 81}, {50, 63}};
// A number card, the courts, an ace and a back of each colour, for the shrunk row.
const int kSamples[] = {5, 15, 25, 35, 36, 11, 21, 31, 37, 41};

const QColor kCloth(0x2d, 0x6a, 0x3c);

struct Cursor {
    QPainter& painter;
    int y = kGap;
};

void Label(Cursor& cursor, const QString& text) {
    cursor.painter.setPen(Qt::white);
    cursor.painter.drawText(QPoint(kGap, cursor.y + 15), text);
    cursor.y += kLabelHeight;
}

// Faces in suit rows of nine, the backs in a row of their own.
void Grid(Cursor& cursor, const std::vector<QImage>& images, QSize size) {
    for (std::size_t i = 0; i < images.size(); ++i) {
        const int row = int(i) / kColumns;
        const int col = int(i) % kColumns;
        const QPoint at(kGap + col * (size.width() + kGap),
                        cursor.y + row * (size.height() + kGap));
        cursor.painter.drawImage(at, images[i]);
    }
    const int rows = (int(images.size()) + kColumns - 1) / kColumns;
    cursor.y += rows * (size.height() + kGap);
}

std::vector<QImage> Shrunk(const std::vector<QImage>& images, QSize size) {
    std::vector<QImage> shrunk;
    for (const QImage& image : images) {
        shrunk.push_back(image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    return shrunk;
}

// Each sample at full size, then at each table size, side by side; five samples a row.
void Samples(Cursor& cursor, const std::vector<QImage>& oneX) {
    constexpr int kPerRow = 5;
    int x = kGap;
    int count = 0;
    for (int id : kSamples) {
        const QImage& full = oneX[id - 1];
        cursor.painter.drawImage(QPoint(x, cursor.y), full);
        x += full.width() + 2;
        for (QSize size : kTableSizes) {
            cursor.painter.drawImage(QPoint(x, cursor.y), Shrunk({full}, size).front());
            x += size.width() + 2;
        }
        x += kGap * 3;
        if (++count % kPerRow == 0) {
            x = kGap;
            cursor.y += kCardHeight + kGap;
        }
    }
}

int SheetWidth() {
    return kGap + kColumns * (2 * kCardWidth + kGap);
}

int SheetHeight(int faceRows) {
    const int labels = 4 * kLabelHeight;
    return kGap + labels + faceRows * (kCardHeight + kGap) * 3 + 2 * (kCardHeight + kGap) +
           4 * (kTableSizes[1].height() + kGap);
}

} // namespace

QImage ContactSheet(const std::vector<QImage>& oneX, const std::vector<QImage>& twoX) {
    const int rows = (int(oneX.size()) + kColumns - 1) / kColumns;
    QImage sheet(SheetWidth(), SheetHeight(rows), QImage::Format_ARGB32_Premultiplied);
    sheet.fill(kCloth);
    QPainter painter(&sheet);
    QFont font("Liberation Sans");
    font.setPixelSize(13);
    painter.setFont(font);
    Cursor cursor{painter};
    Label(cursor, "1x, 71 x 96: faces 1-36 in suit rows, backs 37-42");
    Grid(cursor, oneX, QSize(kCardWidth, kCardHeight));
    Label(cursor, "2x, 142 x 192");
    Grid(cursor, twoX, QSize(2 * kCardWidth, 2 * kCardHeight));
    Label(cursor, "shrunk smoothly from 1x: full, 60 x 81, 50 x 63");
    Samples(cursor, oneX);
    Label(cursor, "the faces at 50 x 63, as on the table");
    const std::vector<QImage> faces(oneX.begin(), oneX.begin() + 36);
    Grid(cursor, Shrunk(faces, kTableSizes[1]), kTableSizes[1]);
    return sheet;
}

} // namespace cardart
