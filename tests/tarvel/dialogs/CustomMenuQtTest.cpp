// SPDX-License-Identifier: GPL-3.0-or-later
// The owner-drawn menu on the display: what its items draw, and the menu popped up.
#include "platform/core/MessageLoop.h"
#include "platform/qt/Display.h"
#include "platform/qt/QtDC.h"
#include "tarvel/dialogs/CustomMenu.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

constexpr QRgb kBackground = qRgb(0, 128, 0);

bool Near(QRgb px, QRgb want, int tolerance = 40) {
    return std::abs(qRed(px) - qRed(want)) <= tolerance &&
           std::abs(qGreen(px) - qGreen(want)) <= tolerance &&
           std::abs(qBlue(px) - qBlue(want)) <= tolerance;
}

// How many pixels of the columns [left, right) are near the colour.
int Count(const QImage& image, QRgb colour, int left, int right, int tolerance = 40) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = left; x < right; ++x)
            n += Near(image.pixel(x, y), colour, tolerance);
    return n;
}

class CustomMenuQtTest : public ::testing::Test {
protected:
    void SetUp() override {
        menu.AppendMenuA(101, "Новая партия", platform::RGB(200, 0, 0), true);
        menu.AppendSeparator();
        menu.AppendMenuA(102, "Выход", platform::RGB(200, 0, 0), false);
    }

    QImage Draw(const CCustomMenu::Item* item, unsigned action, unsigned state) {
        CCustomMenu::MeasureItemStruct measure{item};
        menu.MeasureItem(&measure);
        QImage image(measure.itemWidth, measure.itemHeight, QImage::Format_RGB32);
        image.fill(kBackground);
        QPainter painter(&image);
        {
            const platform::Rect r{0, 0, measure.itemWidth, measure.itemHeight};
            platform::qt::QtDC dc(painter, r);
            CCustomMenu::DrawItemStruct draw{action, state, &dc, r, item};
            menu.DrawItem(&draw);
        }
        painter.end();
        return image;
    }

    platform::MessageLoop loop;
    platform::qt::Display display{loop};
    CCustomMenu menu;
};

TEST_F(CustomMenuQtTest, SeparatorIsOnlyAGreyMiddleLine) {
    const QImage image = Draw(nullptr, CCustomMenu::ODA_DRAWENTIRE, 0);
    ASSERT_EQ(image.size(), QSize(90, 5));
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 90; ++x)
            ASSERT_EQ(image.pixel(x, y), y == 2 ? qRgb(150, 150, 150) : kBackground)
                << x << "," << y;
}

TEST_F(CustomMenuQtTest, ItemDrawsItsTextInItsColourIndented) {
    const QImage image = Draw(menu.items[0].get(), CCustomMenu::ODA_DRAWENTIRE, 0);
    EXPECT_EQ(Count(image, qRgb(255, 255, 255), 0, 11, 0), 11 * 20) << "window colour";
    EXPECT_GT(Count(image, qRgb(200, 0, 0), 11, 90), 20) << "text in the item's colour";
    EXPECT_EQ(Count(image, kBackground, 0, 90, 0), 0) << "filled whole";
}

TEST_F(CustomMenuQtTest, HighlightIsBlueFrom11AndItsWhiteTextFrom22) {
    const QImage image =
        Draw(menu.items[0].get(), CCustomMenu::ODA_DRAWENTIRE, CCustomMenu::ODS_SELECTED);
    EXPECT_EQ(Count(image, qRgb(255, 255, 255), 0, 11, 0), 11 * 20) << "not highlighted";
    EXPECT_EQ(Count(image, qRgb(0, 0, 255), 11, 22, 0), 11 * 20) << "blue, no text yet";
    EXPECT_GT(Count(image, qRgb(255, 255, 255), 22, 90), 20) << "white text";
    EXPECT_EQ(Count(image, qRgb(200, 0, 0), 0, 90), 0) << "the item's colour is covered";
}

TEST_F(CustomMenuQtTest, DisabledItemIsGreyAndNeverHighlighted) {
    for (unsigned action : {CCustomMenu::ODA_DRAWENTIRE, CCustomMenu::ODA_SELECT}) {
        const QImage image = Draw(menu.items[1].get(), action,
                                  CCustomMenu::ODS_SELECTED | CCustomMenu::ODS_DISABLED);
        EXPECT_EQ(Count(image, qRgb(0, 0, 255), 0, 90), 0) << action;
    }
    const QImage image =
        Draw(menu.items[1].get(), CCustomMenu::ODA_DRAWENTIRE, CCustomMenu::ODS_DISABLED);
    EXPECT_GT(Count(image, qRgb(128, 128, 128), 11, 90, 30), 10) << "grey text";
    EXPECT_EQ(Count(image, qRgb(200, 0, 0), 0, 90), 0);
}

TEST_F(CustomMenuQtTest, SelectionLeavingAnItemRedrawsItPlain) {
    const QImage image = Draw(menu.items[0].get(), CCustomMenu::ODA_SELECT, 0);
    EXPECT_EQ(Count(image, qRgb(0, 0, 255), 0, 90), 0);
    EXPECT_GT(Count(image, qRgb(200, 0, 0), 11, 90), 20);
}

TEST_F(CustomMenuQtTest, PopupShowsTheItemsAndAnswersTheChosenCommand) {
    platform::Wnd view;
    ASSERT_TRUE(view.CreateWnd(nullptr, {0, 0, 400, 300}));
    QStringList texts;
    std::vector<int> heights;
    std::vector<bool> enabled;
    QImage highlighted;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!popup || !popup->isVisible() || !texts.isEmpty())
            return;
        const QList<QAction*> actions = popup->actions();
        for (QAction* a : actions) {
            texts << (a->isSeparator() ? QString("-") : a->text());
            heights.push_back(popup->actionGeometry(a).height());
            enabled.push_back(a->isEnabled());
        }
        popup->setActiveAction(actions[0]);
        highlighted = popup->grab().toImage();
        QTest::mouseClick(popup, Qt::LeftButton, {}, popup->actionGeometry(actions[0]).center());
    });
    poll.start(5);
    EXPECT_EQ(menu.TrackPopupMenu({50, 50}, &view), 101u);
    EXPECT_EQ(texts, (QStringList{"Новая партия", "-", "Выход"}));
    EXPECT_EQ(heights, (std::vector<int>{20, 5, 20}));
    EXPECT_EQ(enabled, (std::vector<bool>{true, true, false}));
    ASSERT_FALSE(highlighted.isNull());
    EXPECT_GT(Count(highlighted, qRgb(0, 0, 255), 0, highlighted.width(), 0), 100)
        << "the active item is drawn by the menu object";
    QDir().mkpath(VELKOR_SCREENSHOT_DIR);
    highlighted.save(VELKOR_SCREENSHOT_DIR "/custom_menu.png");
}

} // namespace
