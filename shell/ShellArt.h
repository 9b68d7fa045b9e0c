// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <vector>

// The programs' pictures from the table library's resources.
namespace shell {

// A window icon, 32 x 32 with its 64 x 64 picture for dense screens.
QIcon ProgramIcon(unsigned id);
// The pictures of the first `count` buttons of a toolbar strip whose cells are cellWidth x 15,
// at both scales, cut from one decoding of the strip.
std::vector<QIcon> ToolbarButtonIcons(unsigned strip, int cellWidth, int count);

} // namespace shell
