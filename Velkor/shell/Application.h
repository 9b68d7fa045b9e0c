// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Velkor's name, desktop entry, icon, font and language, once the QApplication exists.
namespace velkor {

void SetUpApplication();

} // namespace velkor
