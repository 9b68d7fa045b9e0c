#pragma once

#include <QIcon>

// The program's pictures from the table library's resources.
namespace velkor {

// The window icon, 32 x 32 with its 64 x 64 picture for dense screens.
QIcon ProgramIcon();
// The toolbar's picture of button `index` (0 .. 5), at both scales.
QIcon ToolbarButtonIcon(int index);

} // namespace velkor
