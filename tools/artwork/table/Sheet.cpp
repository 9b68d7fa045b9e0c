// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/artwork/table/Sheet.h"

#include "tools/artwork/table/Bank.h"

#include <QFont>
#include <QPainter>
#include <algorithm>

namespace tableart {

namespace {

constexpr int kWidth = 1240;
constexpr int kTallest = 8000;
constexpr int kGap = 8;
constexpr int kLabelHeight = 26;
constexpr int kNarrowest = 56; // room for a caption
const QColor kCloth(0x2d, 0x6a, 0x3c);
const char* const kAmounts[] = {"0р.", "250р.", "1200р."};

// Lays pictures out left to right, each with a caption under it, wrapping at the width.
class Flow {
public:
    explicit Flow(QPainter& painter) : painter_(painter) {}

    void Heading(const QString& text) {
        NewLine();
        painter_.setPen(QColor(255, 255, 200));
        painter_.setFont(Font(14, true));
        painter_.drawText(QPoint(kGap, y_ + 15), text);
        y_ += 22;
    }

    void Place(const QImage& image, const QString& caption) {
        const QSize size = image.size();
        if (x_ + std::max(size.width(), kNarrowest) > kWidth - kGap) {
            NewLine();
        }
        const int width = std::max(size.width(), kNarrowest);
        painter_.drawImage(QPoint(x_ + (width - size.width()) / 2, y_), image);
        painter_.setPen(Qt::white);
        painter_.setFont(Font(10, false));
        painter_.drawText(QRect(x_ - 4, y_ + size.height() + 1, width + 8, kLabelHeight),
                          Qt::AlignHCenter | Qt::AlignTop, caption);
        x_ += width + kGap;
        rowHeight_ = std::max(rowHeight_, size.height() + kLabelHeight);
    }

    void NewLine() {
        if (x_ > kGap) {
            y_ += rowHeight_ + kGap;
        }
        x_ = kGap;
        rowHeight_ = 0;
    }

    int Bottom() const { return y_ + rowHeight_ + kGap; }

private:
    static QFont Font(int pixels, bool bold) {
        QFont font("Liberation Sans");
        font.setPixelSize(pixels);
        font.setBold(bold);
        return font;
    }

    QPainter& painter_;
    int x_ = kGap;
    int y_ = kGap;
    int rowHeight_ = 0;
};

QString Caption(const Art& art) {
    return art.shapeId == 0 ? QString("%1\n%2").arg(art.id).arg(art.label)
                            : QString("%1/%2\n%3").arg(art.id).arg(art.shapeId).arg(art.label);
}

// The bank as the table shows it: the amount in bold white, its top centre at (30, 19).
QImage WithAmount(const QImage& barrel, int scale, const QString& amount) {
    QImage image = barrel.copy();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont font("Liberation Sans");
    font.setPixelSize(16 * scale);
    font.setWeight(QFont::DemiBold);
    painter.setFont(font);
    painter.setPen(Qt::white);
    const int width = painter.fontMetrics().horizontalAdvance(amount);
    painter.drawText(QPoint(30 * scale - width / 2, 19 * scale + painter.fontMetrics().ascent()),
                     amount);
    return image;
}

QImage Tiled(const QImage& tile, int times) {
    QImage image(tile.size() * times, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(image.rect(), QBrush(tile));
    return image;
}

QImage Enlarged(const QImage& image, int factor) {
    return image.scaled(image.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

// The toolbar strip on the grey of a toolbar's face, as the program shows it.
QImage OnFace(const QImage& strip) {
    QImage image(strip.size(), QImage::Format_RGB32);
    image.fill(QColor(240, 240, 240));
    QPainter painter(&image);
    painter.drawImage(0, 0, strip);
    return image;
}

void Section(Flow& flow, const std::vector<Art>& all, Group group, bool twoX) {
    for (const Art& art : all) {
        if (art.group == group) {
            flow.Place(twoX ? art.twoX : art.oneX, Caption(art));
        }
    }
}

void Draw(Flow& flow, const std::vector<Art>& all) {
    flow.Heading("money stacks, 1x (68 x 60): picture/shape amounts");
    Section(flow, all, Group::MoneyStack, false);
    flow.Heading("money stacks, 2x");
    Section(flow, all, Group::MoneyStack, true);
    flow.Heading("bank and glitter at 1x and 2x, then with amounts as the table writes them");
    Section(flow, all, Group::Bank, false);
    Section(flow, all, Group::Bank, true);
    const Art& barrel =
        *std::find_if(all.begin(), all.end(), [](const Art& a) { return a.group == Group::Bank; });
    for (const char* amount : kAmounts) {
        flow.Place(WithAmount(barrel.oneX, 1, amount), amount);
    }
    for (const char* amount : kAmounts) {
        flow.Place(WithAmount(barrel.twoX, 2, amount), amount);
    }
    flow.Heading("flying coin frames 1x, 2x, and 2x enlarged four times");
    Section(flow, all, Group::Coin, false);
    Section(flow, all, Group::Coin, true);
    for (const Art& art : all) {
        if (art.group == Group::Coin) {
            flow.Place(Enlarged(art.twoX, 4), Caption(art));
        }
    }
    flow.Heading("button and icon, 1x and 2x");
    Section(flow, all, Group::Button, false);
    Section(flow, all, Group::Button, true);
    Section(flow, all, Group::Icon, false);
    Section(flow, all, Group::Icon, true);
    flow.Heading("toolbar texts on a toolbar's face, 1x and 2x");
    for (const Art& art : all) {
        if (art.group == Group::Toolbar) {
            flow.Place(OnFace(art.oneX), Caption(art));
            flow.Place(OnFace(art.twoX), Caption(art) + ", 2x");
        }
    }
    flow.Heading("patterns tiled 3 x 3: 1x, then 2x");
    for (const Art& art : all) {
        if (art.group == Group::Pattern) {
            flow.Place(Tiled(art.oneX, 3), Caption(art));
        }
    }
    for (const Art& art : all) {
        if (art.group == Group::Pattern) {
            flow.Place(Tiled(art.twoX, art.oneX.width() < 100 ? 3 : 2), Caption(art) + ", 2x");
        }
    }
}

} // namespace

QImage ContactSheet(const std::vector<Art>& all) {
    QImage sheet(kWidth, kTallest, QImage::Format_RGB32);
    sheet.fill(kCloth);
    QPainter painter(&sheet);
    Flow flow(painter);
    Draw(flow, all);
    painter.end();
    return sheet.copy(0, 0, kWidth, std::min(flow.Bottom(), kTallest));
}

} // namespace tableart
