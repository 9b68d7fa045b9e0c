// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "NamespaceLab.h"

#include <string>
#include <sys/types.h>
#include <vector>

namespace faulttest {

// Hosts in network namespaces of the test's own, each with eth0 at 10.78.0.(i+1)/24 on a tap
// of a switch of its own, and that switch joined to one hub by a wire that can be made slow
// and jittery: a LAN whose links misbehave on demand. Loss and cuts are dropped packets on
// the receiving side of each host, so that a sender never sees a local error for them, as on
// a real cable. The switches and wires are processes of the lab's; they go with it, and with
// the test's process if it dies.
class FaultLab {
public:
    FaultLab() = default;
    ~FaultLab();
    FaultLab(const FaultLab&) = delete;
    FaultLab& operator=(const FaultLab&) = delete;

    // Why the lab cannot be built here, or empty when it can.
    static std::string Unavailable();

    // count hosts on the hub, all wires clean; false on failure.
    bool Build(int count);
    const std::string& Host(int i) const { return hosts_[static_cast<std::size_t>(i)]; }
    static std::string Address(int i);

    // Both ways of host i's wire: each packet is held delayMs plus or minus jitterMs.
    bool Delay(int host, int delayMs, int jitterMs);
    // percent of the packets both ways between host and every other host are lost.
    bool Loss(int host, int percent);
    // Nothing passes between host and the others; Mend takes any loss or cut away.
    bool Cut(int host);
    bool Mend(int host);

private:
    bool Spawn(const std::string& netns, const std::vector<std::string>& argv);
    bool Drop(int host, const std::string& what);
    bool Wire(int host, const std::string& command);
    std::string Socket(const std::string& name) const;

    nettest::NamespaceLab lab_;
    std::vector<std::string> hosts_;
    std::string hub_;
    std::string dir_;
    std::vector<pid_t> processes_;
    // The switches read their console here, and end at its end of file.
    int console_[2] = {-1, -1};
    int count_ = 0;
};

} // namespace faulttest
