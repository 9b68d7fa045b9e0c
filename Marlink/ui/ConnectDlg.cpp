// SPDX-License-Identifier: GPL-3.0-or-later
#include "Marlink/ui/ConnectDlg.h"

#include "platform/core/Desktop.h"

#include <mutex>
#include <utility>

namespace {

std::mutex runnerMutex;
CConnectDlg::Runner runner;

} // namespace

void CConnectDlg::SetRunner(Runner r) {
    const std::lock_guard lock(runnerMutex);
    runner = std::move(r);
}

int CConnectDlg::DoModal() {
    Runner run;
    {
        const std::lock_guard lock(runnerMutex);
        run = runner;
    }
    return run ? run(*this) : platform::IDCANCEL;
}
