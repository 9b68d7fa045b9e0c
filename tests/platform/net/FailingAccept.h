// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>

namespace nettest {

// This test binary's own accept(): it counts every call, and fails the next count calls with
// EMFILE, as when the process has run out of descriptors, before it passes them on again.
void FailNextAccepts(int count);
int AcceptCalls();
// Waits until accept() has been called at least count times in all.
bool WaitForAcceptCalls(int count, std::chrono::milliseconds timeout);

} // namespace nettest
