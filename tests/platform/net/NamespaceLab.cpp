#include "NamespaceLab.h"

#include <cstdlib>
#include <unistd.h>

namespace nettest {

namespace {

std::string Name(const std::string& role) {
    return "velkor-" + std::to_string(getpid()) + "-" + role;
}

} // namespace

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
