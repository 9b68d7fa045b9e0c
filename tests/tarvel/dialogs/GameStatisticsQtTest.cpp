// SPDX-License-Identifier: GPL-3.0-or-later
// The statistics window on the display: each row painted in the colour of its place, a click
// on the button picture, and a screenshot.
#include "platform/core/MessageLoop.h"
#include "platform/qt/Display.h"
#include "platform/qt/QtDC.h"
#include "tarvel/dialogs/GameStatistics.h"

#include <QDir>
#include <QFontMetrics>
#include <QTest>
#include <array>
#include <gtest/gtest.h>

namespace {

class GameStatisticsQtTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(view.CreateWnd(nullptr, {0, 0, 800, 600}));
        ASSERT_NE(statistics.InitWnd(&view), 0);
        statistics.SetWndPos(400, 300, true);
        statistics.Show(true);
        display.WidgetOf(&view)->show();
    }

    platform::MessageLoop loop;
    platform::qt::Display display{loop};
    platform::Wnd view;
    CGameStatistics statistics;
    std::array<CPlayer, 4> players;
};

TEST_F(GameStatisticsQtTest, RowsArePaintedInTheColoursOfTheirPlaces) {
    struct Seat {
        const char* name;
        int money, victories, rolls;
    };
    // Оля first, Пётр second, Товарищч and Яна share the third place.
    const Seat seats[] = {
        {"Товарищч", 100, 1, 6}, {"Яна", 100, 1, 6}, {"Пётр", 250, 2, 3}, {"Оля", 1200, 5, 1}};
    for (std::size_t i = 0; i < 4; ++i) {
        players[i].SetName(seats[i].name);
        players[i].SetMoney(seats[i].money);
        players[i].SetNumberVictory(seats[i].victories);
        players[i].SetNumberRoll(seats[i].rolls);
    }
    statistics.SetStatistics(players.data(), 4, 9);
    loop.ProcessPending();
    QWidget* widget = display.WidgetOf(&statistics);
    ASSERT_EQ(widget->geometry(), QRect(150, 175, 500, 250));
    const QImage shot = widget->grab().toImage();
    QDir().mkpath(VELKOR_SCREENSHOT_DIR);
    EXPECT_TRUE(shot.save(VELKOR_SCREENSHOT_DIR "/statistics.png"));
    EXPECT_TRUE(
        display.WidgetOf(&view)->grab().save(VELKOR_SCREENSHOT_DIR "/statistics-over-view.png"));

    const QFontMetrics metrics(platform::qt::ToQFont({"Times New Roman", -19, 400}));
    const int top = 2 * metrics.height() + 40;
    const QRgb yellow = qRgb(255, 255, 100), grey = qRgb(225, 225, 225), red = qRgb(230, 110, 110);
    // Which rows hold text of a colour, over the whole width of the table.
    auto rowsOf = [&](QRgb color) {
        std::array<int, 4> count{};
        for (int y = top; y < 176; ++y) {
            for (int x = statistics.columns[0].first; x < statistics.columns[4].second; ++x) {
                if (shot.pixel(x, y) == color) {
                    const int row = (y - top) / 22;
                    EXPECT_LT(row, 4) << "below the rows at " << x << ", " << y;
                    ++count[static_cast<std::size_t>(std::min(row, 3))];
                }
            }
        }
        std::array<bool, 4> rows{};
        for (std::size_t r = 0; r < 4; ++r)
            rows[r] = count[r] > 10;
        return rows;
    };
    EXPECT_EQ(rowsOf(yellow), (std::array<bool, 4>{true, false, false, false}));
    EXPECT_EQ(rowsOf(grey), (std::array<bool, 4>{false, true, false, false}));
    EXPECT_EQ(rowsOf(red), (std::array<bool, 4>{false, false, true, true}));
    EXPECT_EQ(rowsOf(qRgb(0, 0, 0)), (std::array<bool, 4>{}));
    // The frame and the background.
    EXPECT_EQ(shot.pixel(0, 100), qRgb(255, 255, 255));
    EXPECT_EQ(shot.pixel(499, 249), qRgb(255, 255, 255));
    EXPECT_EQ(shot.pixel(3, 100), qRgb(50, 100, 50));
    // The button picture fills its place.
    EXPECT_NE(shot.pixel(250, 227), qRgb(50, 100, 50));

    // Four different standings: the last row black.
    players[1].SetMoney(90);
    statistics.SetStatistics(players.data(), 4, 10);
    loop.ProcessPending();
    const QImage four = widget->grab().toImage();
    int black = 0;
    for (int y = top + 66; y < top + 88; ++y)
        for (int x = statistics.columns[0].first; x < statistics.columns[4].second; ++x)
            black += four.pixel(x, y) == qRgb(0, 0, 0);
    EXPECT_GT(black, 10);
    EXPECT_TRUE(four.save(VELKOR_SCREENSHOT_DIR "/statistics-four-places.png"));
}

TEST_F(GameStatisticsQtTest, ClickOnTheButtonHidesIt) {
    QWidget* widget = display.WidgetOf(&statistics);
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(100, 100));
    EXPECT_TRUE(statistics.IsWindowVisible());
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(250, 227));
    EXPECT_FALSE(statistics.IsWindowVisible());
    loop.ProcessPending();
    EXPECT_FALSE(widget->isVisible());
}

} // namespace
