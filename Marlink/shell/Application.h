// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Marlink's name, desktop entry, icon, font and language, and its dialogs and chat line on
// the display, once the QApplication exists.
namespace marlink {

void SetUpApplication();
// The card-face library can be loaded; else the user is told, and the program does not start.
bool FaceLibraryLoads();

} // namespace marlink
