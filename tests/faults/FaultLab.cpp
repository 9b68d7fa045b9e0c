// SPDX-License-Identifier: GPL-3.0-or-later
#include "FaultLab.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace faulttest {

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Applies to each wait in Soon separately, not to the whole of Build.
constexpr auto kSetUpLimit = 10s;
constexpr const char* kPrompt = "VDEwf$ ";

// The command goes through the shell with its output discarded, so only an exit status of 0 counts
// as success.
bool Run(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

bool Installed(const char* program) {
    return Run(std::string("command -v ") + program);
}

// Looks again every few milliseconds until done holds, for the set-up's limit at most.
template <typename Done> bool Soon(Done done) {
    const Clock::time_point end = Clock::now() + kSetUpLimit;
    while (!done()) {
        // Tested only after done has failed, so done is tried at least once.
        if (Clock::now() > end)
            return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

// Moves only the calling thread, which is why Spawn calls it in the forked child. The descriptor
// can be closed at once, as membership does not depend on it.
bool EnterNamespace(const std::string& netns) {
    const int fd = open(("/var/run/netns/" + netns).c_str(), O_RDONLY | O_CLOEXEC);
    const bool entered = fd >= 0 && setns(fd, CLONE_NEWNET) == 0;
    if (fd >= 0)
        close(fd);
    return entered;
}

// Reads from fd until the wire's prompt, for a second at most.
bool ReadToPrompt(int fd, std::string* said) {
    // One deadline covers all the reads, so data trickling in cannot extend the wait.
    const Clock::time_point end = Clock::now() + 1s;
    char buffer[512];
    while (said->find(kPrompt) == std::string::npos) {
        // Rounded up, so that a last fraction of a millisecond still waits instead of counting as
        // no time left.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - Clock::now());
        pollfd p{fd, POLLIN, 0};
        if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) != 1)
            return false;
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got <= 0)
            return false;
        said->append(buffer, static_cast<std::size_t>(got));
    }
    return true;
}

// The rule of one host's table that drops what the fault says: the ready-made condition
// (a share of the packets, or all) on what comes in, from source when it is not empty.
std::string DropRule(const std::string& table, const std::string& source,
                     const std::string& condition) {
    // Adding a table or chain that exists is no error in nft, but a rule is appended each time, so
    // Drop clears the old table first. An empty condition leaves a plain drop.
    std::string rule = "add table inet " + table + "; add chain inet " + table +
                       " in { type filter hook input priority 0; }; add rule inet " + table +
                       " in iifname eth0 ";
    if (!source.empty())
        rule += "ip saddr " + source + " ";
    return rule + condition + " drop";
}

} // namespace

std::string FaultLab::Unavailable() {
    if (std::string why = nettest::NamespaceLab::Unavailable(); !why.empty())
        return why;
    for (const char* program : {"vde_switch", "wirefilter", "nft"})
        if (!Installed(program))
            return std::string(program) + " is not installed (scripts/deps)";
    if (access("/dev/net/tun", R_OK | W_OK) != 0)
        return "no /dev/net/tun for the switches' taps";
    return {};
}

// The processes are killed and reaped before their socket directory goes; lab_ is destroyed only
// after this body has run.
FaultLab::~FaultLab() {
    for (const pid_t pid : processes_) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    for (int& fd : console_)
        if (fd >= 0)
            close(fd);
    if (!dir_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
}

// Counts from 1, since 0 in the last place is the network itself in a /24.
std::string FaultLab::Address(int i) {
    return "10.78.0." + std::to_string(i + 1);
}

std::string FaultLab::Socket(const std::string& name) const {
    return dir_ + "/" + name;
}

// Each host has its own switch with the tap eth0, and a wirefilter joins that switch to the one in
// the hub. The sockets are files in dir_, so they can be reached across network namespaces. After
// a failure, the destructor removes what was started.
bool FaultLab::Build(int count) {
    char dir[] = "/tmp/velkor-faults-XXXXXX";
    if (!mkdtemp(dir) || pipe2(console_, O_CLOEXEC) != 0)
        return false;
    dir_ = dir;
    hub_ = lab_.AddHost("hub");
    if (hub_.empty() || !Spawn(hub_, {"vde_switch", "-s", Socket("hub")}))
        return false;
    for (int i = 0; i < count; ++i) {
        const std::string host = lab_.AddHost("host" + std::to_string(i));
        const std::string name = "sw" + std::to_string(i);
        const std::string in = "ip -n " + host + " ";
        // The wire needs both switches' sockets, and the address needs eth0, so both are waited
        // for before either step.
        if (host.empty() || !Spawn(host, {"vde_switch", "-s", Socket(name), "-t", "eth0"}) ||
            !Soon([&] {
                return std::filesystem::exists(Socket("hub") + "/ctl") &&
                       std::filesystem::exists(Socket(name) + "/ctl") && Run(in + "link show eth0");
            }) ||
            !Spawn(hub_, {"wirefilter", "-v", Socket(name) + ":" + Socket("hub"), "-M",
                          Socket("wire" + std::to_string(i))}) ||
            !Run(in + "addr add " + Address(i) + "/24 dev eth0") || !Run(in + "link set eth0 up"))
            return false;
        hosts_.push_back(host);
        count_ = i + 1;
        // The wire answers only once its management socket is up; after this Delay can be used at
        // once.
        if (!Soon([&] { return Wire(i, "showinfo"); }))
            return false;
    }
    return true;
}

// The child leaves with the test: a switch or wire never outlives it.
bool FaultLab::Spawn(const std::string& netns, const std::vector<std::string>& argv) {
    // True means only that the fork succeeded. A child that cannot start its program exits with
    // 127, which shows later when Build's waits run out.
    const pid_t pid = fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        // The signal is tied to the thread that forked, so that thread must live as long as the
        // lab is used.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        const int quiet = open("/dev/null", O_WRONLY);
        // Standard input is the console pipe, whose write end the lab keeps open, so the program
        // does not meet an end of file there.
        if (!EnterNamespace(netns) || dup2(console_[0], 0) < 0 || dup2(quiet, 1) < 0 ||
            dup2(quiet, 2) < 0)
            _exit(127);
        execvp(args[0], args.data());
        _exit(127);
    }
    processes_.push_back(pid);
    return true;
}

// Each command uses its own connection: wait for the greeting's prompt, send one line, then read
// the answer up to the next prompt.
bool FaultLab::Wire(int host, const std::string& command) {
    const std::string path = Socket("wire" + std::to_string(host));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Leaves room for the closing zero, which the zeroed address already supplies.
    if (path.size() >= sizeof address.sun_path)
        return false;
    path.copy(address.sun_path, path.size());
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    std::string said;
    std::string answer;
    const std::string line = command + "\n";
    const bool done = fd >= 0 &&
                      connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                      ReadToPrompt(fd, &said) &&
                      write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size()) &&
                      ReadToPrompt(fd, &answer) && answer.find("1000 Success") != std::string::npos;
    if (fd >= 0)
        close(fd);
    return done;
}

// Delay(0, 50, 10) sends "delay 50+10"; without jitter it sends "delay 50".
bool FaultLab::Delay(int host, int delayMs, int jitterMs) {
    std::string command = "delay " + std::to_string(delayMs);
    if (jitterMs > 0)
        command.append("+").append(std::to_string(jitterMs));
    return Wire(host, command);
}

bool FaultLab::Drop(int host, const std::string& condition) {
    const std::string table = "fault" + std::to_string(host);
    // Without this a second fault would add its rule to the first, and both would drop packets.
    bool all = Mend(host);
    for (int k = 0; k < count_; ++k) {
        // The host itself drops from any source, the others only what comes from its address. Both
        // directions are hit, while traffic between the other hosts is untouched.
        const std::string source = k == host ? "" : Address(host);
        // Run stands before all, so the remaining hosts still get their rule after one has failed.
        all = Run("ip netns exec " + hosts_[static_cast<std::size_t>(k)] + " nft '" +
                  DropRule(table, source, condition) + "'") &&
              all;
    }
    return all;
}

bool FaultLab::Loss(int host, int percent) {
    // For 30, the numbers 0 to 29 of 0 to 99 match. Each direction loses its share, so about 49 of
    // 100 round trips survive.
    return Drop(host, "numgen random mod 100 < " + std::to_string(percent));
}

bool FaultLab::Cut(int host) {
    return Drop(host, "");
}

// A table that is not there is no error: that host had no fault.
bool FaultLab::Mend(int host) {
    const std::string table = " table inet fault" + std::to_string(host);
    bool all = true;
    for (int k = 0; k < count_; ++k) {
        const std::string nft = "ip netns exec " + hosts_[static_cast<std::size_t>(k)] + " nft";
        // Listing the table tells the two failures of delete apart: if it cannot be listed either,
        // it was not there, and only a table that remains counts as a failure.
        all = (Run(nft + " delete" + table) || !Run(nft + " list" + table)) && all;
    }
    return all;
}

} // namespace faulttest
