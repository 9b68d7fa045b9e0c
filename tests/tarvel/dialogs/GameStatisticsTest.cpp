// SPDX-License-Identifier: GPL-3.0-or-later
// The statistics window in the model: its window, its place, its table as painted, and the
// button that hides it.
#include "tarvel/dialogs/GameStatistics.h"

#include "tests/tarvel/players/RecordingDC.h"

#include <array>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using platform::Point;
using platform::RGB;

struct Seat {
    const char* name;
    int money;
    int victories;
    int rolls;
};

class GameStatisticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(view.CreateWnd(nullptr, {0, 0, 800, 600}));
        ASSERT_NE(statistics.InitWnd(&view), 0);
    }

    void Fill(const std::vector<Seat>& seats) {
        for (std::size_t i = 0; i < seats.size(); ++i) {
            players[i].SetName(seats[i].name);
            players[i].SetMoney(seats[i].money);
            players[i].SetNumberVictory(seats[i].victories);
            players[i].SetNumberRoll(seats[i].rolls);
        }
    }

    // The texts of the table's rows, drawn after the title and the five headers and before
    // the footer and the button, with their colours.
    struct Cell {
        std::string text;
        platform::Color color;
    };
    std::vector<Cell> RowCells(const RecordingDC& dc) const {
        std::vector<Cell> cells;
        for (std::size_t i = 6; i + 2 < dc.drawn.size(); ++i)
            if (!dc.drawn[i].text.empty())
                cells.push_back({dc.drawn[i].text, dc.drawn[i].color});
        return cells;
    }

    platform::Wnd view;
    CGameStatistics statistics;
    std::array<CPlayer, 4> players;
};

TEST_F(GameStatisticsTest, HiddenChildWithTheButtonAtTheBottom) {
    EXPECT_EQ(statistics.GetParent(), &view);
    EXPECT_FALSE(statistics.IsWindowVisible());
    EXPECT_EQ(statistics.GetWindowRect(), (platform::Rect{0, 0, 500, 250}));
    EXPECT_EQ(statistics.closeRect, (platform::Rect{215, 215, 285, 240}));
    EXPECT_EQ(statistics.GetPlayerCount(), 0);
    EXPECT_EQ(statistics.GetGamesTotal(), 0);
}

TEST_F(GameStatisticsTest, PlacedByCornerOrByCentre) {
    statistics.SetWndPos(400, 300, true);
    EXPECT_EQ(statistics.GetWindowRect(), (platform::Rect{150, 175, 650, 425}));
    statistics.SetWndPos(511, 383, true);
    EXPECT_EQ(statistics.GetPos(), (Point{261, 258}));
    statistics.SetWndPos(10, 20, false);
    EXPECT_EQ(statistics.GetWindowRect(), (platform::Rect{10, 20, 510, 270}));
}

TEST_F(GameStatisticsTest, OnlyTheButtonHidesIt) {
    struct Case {
        Point at;
        bool hides;
    };
    for (const Case& c : {Case{{215, 215}, true}, Case{{284, 239}, true}, Case{{250, 228}, true},
                          Case{{214, 228}, false}, Case{{285, 228}, false}, Case{{250, 214}, false},
                          Case{{250, 240}, false}, Case{{10, 10}, false}}) {
        statistics.Show(true);
        statistics.OnLButtonDown(0, c.at);
        EXPECT_EQ(statistics.IsWindowVisible(), !c.hides) << c.at.x << ", " << c.at.y;
    }
}

TEST_F(GameStatisticsTest, FewerPlayersKeepTheOtherRowsUndrawn) {
    Fill({{"Аня", 400, 1, 2}, {"Борис", 300, 0, 5}, {"Вика", 200, 2, 1}, {"Гена", 100, 0, 0}});
    statistics.SetStatistics(players.data(), 4, 3);
    Fill({{"Яна", 150, 1, 1}, {"Пётр", 250, 0, 4}});
    const unsigned before = statistics.GetInvalidateCount();
    statistics.SetStatistics(players.data(), 2, 4);
    EXPECT_GT(statistics.GetInvalidateCount(), before);
    EXPECT_EQ(statistics.GetPlayerCount(), 2);
    EXPECT_EQ(statistics.GetGamesTotal(), 4);
    const auto rows = statistics.GetRows();
    EXPECT_EQ(rows[0].name, "Пётр");
    EXPECT_EQ(rows[1].name, "Яна");
    EXPECT_EQ(rows[2].name, "Вика") << "kept";
    EXPECT_EQ(rows[3].name, "Гена") << "kept";

    RecordingDC dc;
    statistics.OnPaint(dc);
    const std::vector<Cell> cells = RowCells(dc);
    std::vector<std::string> texts;
    for (const Cell& c : cells)
        texts.push_back(c.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"первое", "Пётр", "0", "4", "250p.", "второе", "Яна",
                                               "1", "1", "150p."}));

    statistics.SetStatistics(players.data(), 9, 4);
    EXPECT_EQ(statistics.GetPlayerCount(), 4) << "a table has four seats";
    statistics.SetStatistics(nullptr, 3, 5);
    EXPECT_EQ(statistics.GetPlayerCount(), 0);
    EXPECT_EQ(statistics.GetGamesTotal(), 5);
}

TEST_F(GameStatisticsTest, PaintsTitleHeadersRowsInTheirColoursAndFooter) {
    Fill({{"Аня", 100, 0, 3}, {"Борис", 400, 2, 1}, {"Вика", 100, 0, 3}, {"Гена", 250, 1, 1}});
    statistics.SetStatistics(players.data(), 4, 7);
    RecordingDC dc;
    statistics.OnPaint(dc);

    const std::vector<std::string> all = dc.Texts();
    ASSERT_GE(all.size(), 6u);
    EXPECT_EQ(all[0], "Статистика игры");
    EXPECT_EQ(dc.drawn[0].font, (platform::Font{"Times New Roman", -24, 400}));
    EXPECT_EQ(dc.drawn[0].color, RGB(255, 255, 255));
    EXPECT_EQ(
        std::vector<std::string>(all.begin() + 1, all.begin() + 6),
        (std::vector<std::string>{"Призовое \nместо", "Имя \nигрока", "Количество \nудачных игр",
                                  "Количество \nпрокатов", "Сумма \nна счету"}));
    EXPECT_EQ(all.back(), "Общее количество игр - 7");
    // The model-only build carries no pictures: only the button's corner is known there.
    EXPECT_EQ(dc.drawn.back().area.TopLeft(), statistics.closeRect.TopLeft()) << "the button, last";
    EXPECT_TRUE(dc.drawn.back().text.empty());

    const platform::Color yellow = RGB(255, 255, 100), grey = RGB(225, 225, 225),
                          red = RGB(230, 110, 110);
    const std::vector<Cell> cells = RowCells(dc);
    ASSERT_EQ(cells.size(), 20u);
    const char* expected[4][5] = {{"первое", "Борис", "2", "1", "400p."},
                                  {"второе", "Гена", "1", "1", "250p."},
                                  {"третье", "Аня", "0", "3", "100p."},
                                  {"третье", "Вика", "0", "3", "100p."}};
    const platform::Color colors[4] = {yellow, grey, red, red};
    for (int r = 0; r < 4; ++r) {
        for (int k = 0; k < 5; ++k) {
            const Cell& c = cells[static_cast<std::size_t>(5 * r + k)];
            EXPECT_EQ(c.text, expected[r][k]) << r << "/" << k;
            EXPECT_EQ(c.color, colors[r]) << r << "/" << k;
        }
    }
    // Rows 22 pixels apart, each cell in its column, the columns side by side.
    const int first = dc.drawn[6].area.top;
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(dc.drawn[static_cast<std::size_t>(6 + 5 * r)].area.top, first + 22 * r);
    for (std::size_t k = 0; k + 1 < statistics.columns.size(); ++k)
        EXPECT_EQ(statistics.columns[k].second, statistics.columns[k + 1].first);
    int total = 0;
    for (const auto& [left, right] : statistics.columns)
        total += right - left;
    EXPECT_EQ(statistics.columns[0].first, (500 - total + 4) / 2);
}

TEST_F(GameStatisticsTest, FourthPlaceIsBlack) {
    Fill({{"Аня", 400, 0, 0}, {"Борис", 300, 0, 0}, {"Вика", 200, 0, 0}, {"Гена", 100, 0, 0}});
    statistics.SetStatistics(players.data(), 4, 1);
    RecordingDC dc;
    statistics.OnPaint(dc);
    const std::vector<Cell> cells = RowCells(dc);
    ASSERT_EQ(cells.size(), 20u);
    EXPECT_EQ(cells[15].text, "четвертое");
    EXPECT_EQ(cells[15].color, RGB(0, 0, 0));
    EXPECT_EQ(cells[19].text, "100p.");
}

} // namespace
