// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvel/dialogs/GameStatistics.h"

#include "platform/core/Desktop.h"
#include "tarvel/dialogs/Utilities.h"
#include "tarvel/resources/ResourceIds.h"
#include "tarvel/resources/Resources.h"

#include <algorithm>
#include <string>

using platform::Rect;

namespace {

constexpr platform::Color kBackground = platform::RGB(50, 100, 50);
constexpr platform::Color kWhite = platform::RGB(255, 255, 255);
const platform::Pen kRule{false, kWhite, 1};
// "Times New Roman" of 18 and of 14 points on a screen of 96 dots per inch.
const platform::Font kTitleFont{"Times New Roman", -24, 400};
const platform::Font kTableFont{"Times New Roman", -19, 400};

// The button picture: 70 x 25, centred, its top 35 pixels above the bottom.
constexpr platform::Size kButton{70, 25};
constexpr int kButtonRise = 35;

// The texts that size the columns: place, name (ten letters, the longest name), games won,
// rolls, money.
constexpr const char* kMeasures[] = {" Призовое ", "  Александра  ", " удачных игр ",
                                     " Количество ", " на счету "};
constexpr const char* kHeaders[] = {"Призовое \nместо", "Имя \nигрока", "Количество \nудачных игр",
                                    "Количество \nпрокатов", "Сумма \nна счету"};

constexpr int kRuleUnderTitle = 30;
constexpr int kRuleAboveFooter = 176;
constexpr int kFooterTop = 178;
constexpr int kRowPitch = 22;

platform::Color PlaceColor(const std::string& place) {
    if (place == "первое")
        return platform::RGB(255, 255, 100);
    if (place == "второе")
        return platform::RGB(225, 225, 225);
    if (place == "третье")
        return platform::RGB(230, 110, 110);
    return platform::RGB(0, 0, 0);
}

} // namespace

int CGameStatistics::InitWnd(platform::Wnd* parent) {
    okButton = platform::LoadBitmap(TarvelResources(), kOkButton);
    const bool created = CreateWnd(parent, Rect::FromPosSize({0, 0}, kSize), false);
    closeRect = Rect::FromPosSize({(kSize.cx - kButton.cx) / 2, kSize.cy - kButtonRise}, kButton);
    return created ? 1 : 0;
}

void CGameStatistics::SetWndPos(const int& x, const int& y, bool centre) {
    const platform::Size client = GetClientRect().GetSize();
    SetPos(centre ? platform::Point{x - client.cx / 2, y - client.cy / 2} : platform::Point{x, y});
}

void CGameStatistics::SetStatistics(const CPlayer* const players, const int& count,
                                    const int& games) {
    const std::vector<StatisticsRow> ranked = RankPlayers(players, count);
    {
        std::lock_guard lock(mutex_);
        playerCount = static_cast<int>(ranked.size());
        gamesTotal = games;
        std::copy(ranked.begin(), ranked.end(), rows.begin());
    }
    Invalidate();
}

std::array<StatisticsRow, CGameStatistics::kRows> CGameStatistics::GetRows() const {
    std::lock_guard lock(mutex_);
    return rows;
}

int CGameStatistics::GetPlayerCount() const {
    std::lock_guard lock(mutex_);
    return playerCount;
}

int CGameStatistics::GetGamesTotal() const {
    std::lock_guard lock(mutex_);
    return gamesTotal;
}

bool CGameStatistics::OnEraseBkgnd(platform::DC& dc) {
    dc.FillSolidRect(GetClientRect(), kBackground);
    return true;
}

void CGameStatistics::OnPaint(platform::DC& dc) {
    const Rect client = GetClientRect();
    dc.FrameRect(client, kWhite);
    dc.SetBkTransparent(true);
    dc.SetTextColor(kWhite);
    dc.SetFont(kTitleFont);
    Rect title{0, 0, client.right, client.bottom};
    dc.DrawText("Статистика игры", title, platform::DT_CENTER | platform::DT_SINGLELINE);
    ShowTable(dc);
    dc.DrawBitmap(okButton, closeRect.TopLeft());
}

void CGameStatistics::ShowTable(platform::DC& dc) {
    const platform::Font font = dc.GetFont();
    const platform::Color color = dc.GetTextColor();
    dc.SetFont(kTableFont);
    int widths[5] = {};
    int total = 0;
    for (int k = 0; k < 5; ++k) {
        widths[k] = dc.GetTextExtent(kMeasures[k]).cx;
        total += widths[k];
    }
    const int h = dc.GetTextExtent(kMeasures[0]).cy;
    const int x0 = (GetClientRect().Width() - total + 4) / 2;
    dc.Line({9, kRuleUnderTitle}, {9 + total, kRuleUnderTitle}, kRule);
    int left = x0;
    for (int k = 0; k < 5; ++k) {
        columns[static_cast<std::size_t>(k)] = {left, left + widths[k]};
        left += widths[k];
    }
    dc.SetTextColor(kWhite);
    for (int k = 0; k < 5; ++k) {
        const auto [from, to] = columns[static_cast<std::size_t>(k)];
        Rect header{from, kRuleUnderTitle, to, kRuleUnderTitle + 2 * h};
        dc.DrawText(kHeaders[k], header, platform::DT_CENTER);
    }
    dc.Line({x0 - 2, 2 * h + 32}, {x0 + total, 2 * h + 32}, kRule);
    const int count = GetPlayerCount();
    for (int row = 1; row <= count; ++row)
        LineTable(dc, row, 2 * h + 40);
    dc.Line({x0 - 2, kRuleAboveFooter}, {x0 + total, kRuleAboveFooter}, kRule);
    dc.SetTextColor(kWhite);
    dc.TextOut({x0, kFooterTop}, "Общее количество игр - " + IntToStr(GetGamesTotal()));
    dc.SetTextColor(color);
    dc.SetFont(font);
}

void CGameStatistics::LineTable(platform::DC& dc, const int& row, const int& top) {
    if (row < 1 || row > kRows)
        return;
    const StatisticsRow line = GetRows()[static_cast<std::size_t>(row - 1)];
    dc.SetTextColor(PlaceColor(line.place));
    dc.SetBkTransparent(true);
    const int y = top + kRowPitch * (row - 1);
    const int h = dc.GetTextExtent(line.place).cy;
    const std::string texts[] = {line.place, line.name, IntToStr(line.victories),
                                 IntToStr(line.rolls), IntToStr(line.money) + "p."};
    for (std::size_t k = 0; k < columns.size(); ++k) {
        Rect cell{columns[k].first, y, columns[k].second, y + h};
        dc.DrawText(texts[k], cell, platform::DT_CENTER | platform::DT_SINGLELINE);
    }
}

void CGameStatistics::OnLButtonDown(unsigned /*flags*/, platform::Point p) {
    if (closeRect.PtInRect(p))
        ShowWindow(false);
}
