// SPDX-License-Identifier: GPL-3.0-or-later
#include "Velkor/shell/Application.h"

#include "shell/Application.h"
#include "tarvel/resources/ResourceIds.h"

namespace velkor {

// Hands Velkor's two name strings and its icon to shell::SetUpProgram for the setup.
void SetUpApplication() {
    shell::SetUpProgram("Velkor", "velkor", kProgramIcon);
}

} // namespace velkor
