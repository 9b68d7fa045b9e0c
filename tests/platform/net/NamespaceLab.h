// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace nettest {

// Network namespaces of this test's own, named after its process so that tests running side by
// side do not meet, and deleted with the lab (their veth pairs go with them). Every command
// names its namespace, so nothing here touches the namespace the test runs in.
class NamespaceLab {
public:
    // Deletes what tests killed outright left behind: our namespaces named after a process
    // that is gone.
    NamespaceLab();
    ~NamespaceLab();
    NamespaceLab(const NamespaceLab&) = delete;
    NamespaceLab& operator=(const NamespaceLab&) = delete;

    // Why a namespace test cannot run here, or empty when it can (root, and `ip netns` works).
    static std::string Unavailable();

    // A namespace with its loopback up and nothing else; its name, or empty on failure.
    std::string AddHost(const std::string& role);
    // count hosts on one bridge (in a namespace of its own), host i at 10.77.0.(i+1)/24 on
    // eth0, with a default route through it as on a real LAN; false on failure.
    bool AddBridgedHosts(int count);
    const std::vector<std::string>& Hosts() const { return hosts_; }

private:
    static void DeleteStale();
    static bool Run(const std::string& command);

    std::vector<std::string> all_;
    std::vector<std::string> hosts_;
};

} // namespace nettest
