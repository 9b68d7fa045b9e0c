// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/core/Bitmap.h"
#include "platform/core/DC.h"
#include "platform/core/Rect.h"
#include "platform/core/Wnd.h"
#include "tarvel/dialogs/Ranking.h"
#include "tarvel/players/Player.h"

#include <array>
#include <mutex>
#include <utility>

// The standings of the party over the game table: place, name, games won, rolls and money of
// every player, best first, and the number of games played below. The button picture at the
// bottom hides it.
//
// A game step fills it on its worker while the window paints on its own thread: the table is
// kept under a lock.
class CGameStatistics : public platform::Wnd {
public:
    static constexpr platform::Size kSize{500, 250};
    static constexpr int kRows = 4;

    CGameStatistics() = default;
    // The window goes before the button picture it paints.
    ~CGameStatistics() override { DestroyWindow(); }

    // A hidden child of parent, 500 x 250; non-zero when the window was made.
    int InitWnd(platform::Wnd* parent);
    // The top-left corner at (x, y), or with centre, the middle; size and stacking stay.
    void SetWndPos(const int& x, const int& y, bool centre);
    void Show(bool show) { ShowWindow(show); }
    // Ranks the first count players of the array (seat 1 first; count clamped to 0 .. 4) and
    // repaints. The rows after count keep what they had, and are not drawn.
    void SetStatistics(const CPlayer* const players, const int& count, const int& games);

    // The header, the rows and the footer, in the table's font.
    void ShowTable(platform::DC& dc);
    // Row row (1-based) of a table whose first row starts at top.
    void LineTable(platform::DC& dc, const int& row, const int& top);

    bool OnEraseBkgnd(platform::DC& dc) override;
    void OnPaint(platform::DC& dc) override;
    void OnLButtonDown(unsigned flags, platform::Point p) override;

    std::array<StatisticsRow, kRows> GetRows() const;
    int GetPlayerCount() const;
    int GetGamesTotal() const;

    // x-extents (left, right) of place, name, games won, rolls and money, from the last paint.
    std::array<std::pair<int, int>, 5> columns{};
    platform::Rect closeRect;

private:
    mutable std::mutex mutex_;
    std::array<StatisticsRow, kRows> rows;
    int gamesTotal = 0;
    int playerCount = 0;
    platform::Bitmap okButton;
};
