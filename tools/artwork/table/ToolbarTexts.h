#pragma once

#include <QImage>

// The program's toolbar strip: one cell per button, each showing its command's name in
// black on nothing, so that the toolbar's own face shows through.
namespace tableart {

constexpr int kToolbarCellWidth = 85;
constexpr int kToolbarCellHeight = 15;
constexpr int kToolbarCells = 6;

QImage DrawToolbarTexts(int scale);

} // namespace tableart
