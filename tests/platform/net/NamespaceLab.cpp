// SPDX-License-Identifier: GPL-3.0-or-later
#include "NamespaceLab.h"

#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <unistd.h>

namespace nettest {

namespace {

// Builds small test networks by running `ip` commands through the shell. AddHost names a namespace
// after this process and records it in all_, and the destructor deletes what all_ holds.
// AddBridgedHosts builds on AddHost and lists only its end hosts in hosts_. Making a lab first
// sweeps away namespaces whose process has ended.
constexpr std::string_view kPrefix = "velkor-";
constexpr const char* kNamespaces = "/run/netns";

std::string Name(const std::string& role) {
    return std::string(kPrefix) + std::to_string(getpid()) + "-" + role;
}

// A name of ours, velkor-<pid>-<role>, whose process is gone.
bool Stale(std::string_view name) {
    if (!name.starts_with(kPrefix))
        return false;
    name.remove_prefix(kPrefix.size());
    pid_t pid = 0;
    auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), pid);
    // The parse stops at the first non-digit, which must be the dash before the role, so
    // "velkor-12" alone is not ours. A pid of 0 or below would make kill address a process group.
    if (error != std::errc() || pid <= 0 || end == name.data() + name.size() || *end != '-')
        return false;
    // Signal 0 only tests for existence. Another error, such as EPERM, means the process still
    // lives.
    return kill(pid, 0) != 0 && errno == ESRCH;
}

} // namespace

NamespaceLab::NamespaceLab() {
    DeleteStale();
}

// The names are read first: the folder changes as they are deleted.
void NamespaceLab::DeleteStale() {
    std::vector<std::string> stale;
    std::error_code ec;
    // With ec, a missing folder gives an empty range instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(kNamespaces, ec))
        if (std::string name = entry.path().filename(); Stale(name))
            stale.push_back(name);
    for (const std::string& ns : stale)
        Run("ip netns delete " + ns);
}

NamespaceLab::~NamespaceLab() {
    for (const std::string& ns : all_)
        Run("ip netns delete " + ns);
}

std::string NamespaceLab::Unavailable() {
    if (geteuid() != 0)
        return "needs root to make network namespaces";
    NamespaceLab probe;
    if (probe.AddHost("probe").empty())
        return "cannot make a network namespace here (ip netns add failed)";
    return {};
}

bool NamespaceLab::Run(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

std::string NamespaceLab::AddHost(const std::string& role) {
    std::string ns = Name(role);
    if (!Run("ip netns add " + ns))
        return {};
    // Recorded before the loopback is raised, so that a failure there still leaves the name for
    // the destructor to delete.
    all_.push_back(ns);
    if (!Run("ip -n " + ns + " link set lo up"))
        return {};
    return ns;
}

bool NamespaceLab::AddBridgedHosts(int count) {
    std::string bridge = AddHost("bridge");
    if (bridge.empty() || !Run("ip -n " + bridge + " link add br0 type bridge") ||
        !Run("ip -n " + bridge + " link set br0 up"))
        return false;
    for (int i = 0; i < count; ++i) {
        std::string host = AddHost("host" + std::to_string(i));
        std::string port = "port" + std::to_string(i);
        std::string in = "ip -n " + host + " ";
        // The order matters: the pair must exist before its ends are set up, and the default route
        // needs eth0 up.
        if (host.empty() ||
            !Run("ip -n " + bridge + " link add " + port + " type veth peer name eth0 netns " +
                 host) ||
            !Run("ip -n " + bridge + " link set " + port + " master br0 up") ||
            !Run(in + "addr add 10.77.0." + std::to_string(i + 1) + "/24 dev eth0") ||
            !Run(in + "link set eth0 up") || !Run(in + "route add default dev eth0"))
            return false;
        hosts_.push_back(host);
    }
    return true;
}

} // namespace nettest
