// SPDX-License-Identifier: GPL-3.0-or-later
// The owner-drawn menu of the build without a display: nobody chooses from it.
#include "tarvel/dialogs/CustomMenu.h"

unsigned CCustomMenu::TrackPopupMenu(platform::Point /*screen*/, platform::Wnd* /*owner*/) {
    return 0;
}
