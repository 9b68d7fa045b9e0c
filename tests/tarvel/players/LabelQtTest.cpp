// SPDX-License-Identifier: GPL-3.0-or-later
// The label on the display: measured in real fonts, drawn with its shade, hidden, and its
// temporary text ended by timer 5 through the display's loop.
#include "platform/core/Desktop.h"
#include "platform/core/MessageLoop.h"
#include "platform/qt/Display.h"
#include "platform/qt/QtDC.h"
#include "tarvel/players/Label.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

using platform::Rect;

namespace {

constexpr QRgb kTable = qRgb(0, 100, 0);

bool Yellow(QRgb px) {
    return qRed(px) > 200 && qGreen(px) > 200 && qBlue(px) < 80;
}
bool Dark(QRgb px) {
    return qRed(px) < 40 && qGreen(px) < 40 && qBlue(px) < 40;
}

// The smallest rectangle around the pixels that pass, right and bottom exclusive.
Rect Bounds(const QImage& image, bool (*pass)(QRgb)) {
    Rect b{image.width(), image.height(), 0, 0};
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (pass(image.pixel(x, y)))
                b = {std::min(b.left, x), std::min(b.top, y), std::max(b.right, x + 1),
                     std::max(b.bottom, y + 1)};
    return b;
}

// The table: draws the label in its paint and forwards its timers.
class Table : public platform::Wnd {
public:
    bool OnEraseBkgnd(platform::DC& dc) override {
        dc.FillSolidRect(GetClientRect(), platform::RGB(0, 100, 0));
        label.Draw(dc);
        return true;
    }
    void OnTimer(std::uintptr_t id) override { label.OnTimer(id); }
    CLabel label;
};

class LabelQtTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(table.CreateWnd(nullptr, {0, 0, 400, 120}));
        label.InitText(&table);
        label.SetFontText(-30, "Arial", 700);
        label.SetColorText(platform::RGB(255, 255, 0));
        label.SetShade(true);
        label.SetPos(20, 10, 0);
        label.SetText("ШШШ");
    }

    QImage Paint() {
        QImage image(400, 120, QImage::Format_RGB32);
        image.fill(kTable);
        QPainter painter(&image);
        {
            platform::qt::QtDC dc(painter, {0, 0, 400, 120});
            label.Draw(dc);
        }
        return image;
    }

    platform::MessageLoop loop;
    platform::qt::Display display{loop};
    Table table;
    CLabel& label = table.label;
};

TEST_F(LabelQtTest, MeasuresInTheDisplaysFont) {
    QFont font("Liberation Sans");
    font.setPixelSize(30);
    font.setWeight(QFont::Bold);
    const QFontMetrics metrics(font);
    EXPECT_EQ(label.GetTextRect(),
              (Rect{20, 10, 20 + metrics.horizontalAdvance("ШШШ"), 10 + metrics.height()}));
}

TEST_F(LabelQtTest, ShadeIsABlackCopyFourPixelsRightAndDown) {
    const QImage image = Paint();
    const Rect text = Bounds(image, Yellow);
    const Rect shade = Bounds(image, Dark);
    ASSERT_FALSE(text.IsRectEmpty());
    ASSERT_FALSE(shade.IsRectEmpty());
    EXPECT_EQ(shade.right - text.right, 4);
    EXPECT_EQ(shade.bottom - text.bottom, 4);
    EXPECT_EQ(text.left - label.GetTextRect().left, shade.left - label.GetTextRect().left - 4);
}

TEST_F(LabelQtTest, HiddenLabelDrawsNothingAndKeepsItsText) {
    label.ShowText(false);
    EXPECT_TRUE(Bounds(Paint(), Yellow).IsRectEmpty());
    EXPECT_TRUE(Bounds(Paint(), Dark).IsRectEmpty());
    EXPECT_EQ(label.GetText(), "ШШШ");
    label.ShowText(true);
    EXPECT_FALSE(Bounds(Paint(), Yellow).IsRectEmpty());
}

TEST_F(LabelQtTest, NewColourShowsFromTheNextPaint) {
    const unsigned repaints = table.GetInvalidateCount();
    label.SetColorText(platform::RGB(255, 0, 0));
    EXPECT_EQ(table.GetInvalidateCount(), repaints) << "no repaint asked";
    const QImage image = Paint();
    EXPECT_TRUE(Bounds(image, Yellow).IsRectEmpty());
    EXPECT_FALSE(
        Bounds(image, [](QRgb px) { return qRed(px) > 200 && qGreen(px) < 60; }).IsRectEmpty());
}

TEST_F(LabelQtTest, SurfaceKeepsItsTextStateAfterTheLabel) {
    QImage image(10, 10, QImage::Format_RGB32);
    QPainter painter(&image);
    platform::qt::QtDC dc(painter, {0, 0, 10, 10});
    const platform::Font font{"Times New Roman", 12, 400};
    dc.SetFont(font);
    dc.SetTextColor(platform::RGB(1, 2, 3));
    dc.SetBkTransparent(false);
    label.Draw(dc);
    EXPECT_EQ(dc.GetFont(), font);
    EXPECT_EQ(dc.GetTextColor(), platform::RGB(1, 2, 3));
    EXPECT_FALSE(dc.GetBkTransparent());
}

TEST_F(LabelQtTest, TableShowsTheTemporaryTextThenThePermanentOne) {
    label.SetPos(200, 40, 1);
    label.SetText("Ваш ход!");
    label.SetTempText("Этой картой ходить нельзя!");
    QWidget* widget = display.WidgetOf(&table);
    ASSERT_NE(widget, nullptr);
    const int wide = Bounds(widget->grab().toImage(), Yellow).Width();
    ASSERT_TRUE(QTest::qWaitFor([&] { return label.GetText() == "Ваш ход!"; }, 5000));
    const int narrow = Bounds(widget->grab().toImage(), Yellow).Width();
    EXPECT_GT(wide, narrow);
    EXPECT_GT(narrow, 0);
}

} // namespace
