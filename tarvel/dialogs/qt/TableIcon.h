// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>

namespace tarvel::qt {

// The table library's icon of its dialogs (resource 1012); null when the library has none.
QIcon TableIcon();

} // namespace tarvel::qt
