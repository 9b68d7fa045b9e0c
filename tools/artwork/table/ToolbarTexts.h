// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <span>

// A program's toolbar strip: one cell per button, each showing its command's name in black
// on nothing, so that the toolbar's own face shows through.
namespace tableart {

constexpr int kToolbarCellHeight = 15;

// Velkor's six buttons of 85 pixels, and Marlink's seven of 87.
constexpr int kToolbarCellWidth = 85;
constexpr const char* kToolbarNames[] = {"Игра далее", "Новая партия", "Игроки",
                                         "Настройки",  "Статистика",   "Справка"};
constexpr int kNetToolbarCellWidth = 87;
constexpr const char* kNetToolbarNames[] = {"Игра далее",  "Новая партия", "Игрок",  "Настройки",
                                            "Подключение", "Статистика",   "Справка"};

QImage DrawToolbarTexts(int scale, std::span<const char* const> names, int cellWidth);

} // namespace tableart
