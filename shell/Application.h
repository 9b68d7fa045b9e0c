// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What both programs set up once the QApplication exists: the application's name, desktop
// entry, icon, font and language (Qt's own dialogs in Russian), and the run of the frame.
class CShellFrame;

namespace shell {

// For the program of that name, its desktop entry's name and its window icon.
void SetUpProgram(const char* name, const char* desktopName, unsigned icon);
// Creates the frame, shows it and runs the application until the frame is done: the exit
// code of the program.
int RunFrame(CShellFrame& frame);

} // namespace shell
