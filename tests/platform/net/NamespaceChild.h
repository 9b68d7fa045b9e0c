// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <sys/types.h>

namespace nettest {

// A forked process that enters a network namespace and runs a part of a test there, so that
// what it sends stays in that namespace. The body returns what went wrong, or empty when all
// held; the parent gets that text from Finish(). Fork only while the test has no threads of its
// own (no peer running): the child starts its own.
class NamespaceChild {
public:
    using Body = std::function<std::string(NamespaceChild&)>;

    // An empty netns leaves the child in the namespace of the test.
    NamespaceChild(const std::string& netns, const Body& body);
    // Kills and reaps the child if it is still running.
    ~NamespaceChild();
    NamespaceChild(const NamespaceChild&) = delete;
    NamespaceChild& operator=(const NamespaceChild&) = delete;

    // In the child: tells the parent it is ready, and waits until the parent says stop, or
    // says go on (false on stop or time-out), as often as the parent does.
    void SignalReady();
    bool WaitForStop(std::chrono::milliseconds timeout);
    bool WaitForGo(std::chrono::milliseconds timeout);

    // In the parent.
    bool WaitReady(std::chrono::milliseconds timeout);
    void Stop();
    void Go();
    // Kills the child at once and reaps it: a machine that vanishes.
    void Kill();
    // The running child's process, for signals of a test's own (-1 once reaped).
    pid_t Pid() const { return pid_; }
    // Waits for the child's end: its report, or why there is none.
    std::string Finish(std::chrono::milliseconds timeout);

private:
    [[noreturn]] void RunChild(const std::string& netns, const Body& body);
    bool ReadReport(std::string* report, std::chrono::steady_clock::time_point deadline);
    std::string Reap();

    pid_t pid_ = -1;
    // The start of a report that came where a word was awaited.
    std::string early_;
    int toParent_[2] = {-1, -1};
    int toChild_[2] = {-1, -1};
};

} // namespace nettest
