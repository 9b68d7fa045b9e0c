// SPDX-License-Identifier: GPL-3.0-or-later
#include "NamespaceChild.h"

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

namespace nettest {

namespace {

// The pipes' ends are inherited by every child forked later too, so an end of file would
// come only once they all ended: each word is a byte instead, and a report ends with a 0.
constexpr char kReady = 'R';
constexpr char kStop = 'S';
constexpr char kGo = 'G';

void CloseFd(int& fd) {
    if (fd >= 0)
        close(fd);
    fd = -1;
}

// Waits for fd to become readable, until deadline.
bool Readable(int fd, std::chrono::steady_clock::time_point deadline) {
    auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, static_cast<int>(std::max<long>(left.count(), 0))) == 1;
}

bool EnterNamespace(const std::string& netns) {
    int fd = open(("/var/run/netns/" + netns).c_str(), O_RDONLY | O_CLOEXEC);
    bool entered = fd >= 0 && setns(fd, CLONE_NEWNET) == 0;
    if (fd >= 0)
        close(fd);
    return entered;
}

} // namespace

NamespaceChild::NamespaceChild(const std::string& netns, const Body& body) {
    // A word to a child that has ended fails on its own; it must not end the test.
    signal(SIGPIPE, SIG_IGN);
    if (pipe2(toParent_, O_CLOEXEC) != 0 || pipe2(toChild_, O_CLOEXEC) != 0)
        return;
    pid_ = fork();
    if (pid_ == 0)
        RunChild(netns, body);
    CloseFd(toParent_[1]);
    CloseFd(toChild_[0]);
}

NamespaceChild::~NamespaceChild() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    for (int* fd : {&toParent_[0], &toParent_[1], &toChild_[0], &toChild_[1]})
        CloseFd(*fd);
}

// Leaves by _exit: the parent's exit handlers and static objects are the parent's business.
void NamespaceChild::RunChild(const std::string& netns, const Body& body) {
    CloseFd(toParent_[0]);
    CloseFd(toChild_[1]);
    std::string report = netns.empty() || EnterNamespace(netns)
                             ? body(*this)
                             : "cannot enter the namespace " + netns;
    if (report.empty())
        report = "ok";
    ssize_t written = write(toParent_[1], report.c_str(), report.size() + 1);
    _exit(written == static_cast<ssize_t>(report.size() + 1) ? 0 : 1);
}

void NamespaceChild::SignalReady() {
    if (write(toParent_[1], &kReady, 1) != 1)
        _exit(1);
}

bool NamespaceChild::WaitForStop(std::chrono::milliseconds timeout) {
    return Readable(toChild_[0], std::chrono::steady_clock::now() + timeout);
}

bool NamespaceChild::WaitForGo(std::chrono::milliseconds timeout) {
    char c = 0;
    return Readable(toChild_[0], std::chrono::steady_clock::now() + timeout) &&
           read(toChild_[0], &c, 1) == 1 && c == kGo;
}

// A child that has ended writes its report instead: what is read is kept for Finish.
bool NamespaceChild::WaitReady(std::chrono::milliseconds timeout) {
    char c = 0;
    if (pid_ <= 0 || !Readable(toParent_[0], std::chrono::steady_clock::now() + timeout) ||
        read(toParent_[0], &c, 1) != 1)
        return false;
    if (c != kReady)
        early_.push_back(c);
    return c == kReady;
}

void NamespaceChild::Stop() {
    if (toChild_[1] >= 0 && write(toChild_[1], &kStop, 1) == 1)
        CloseFd(toChild_[1]);
}

void NamespaceChild::Go() {
    if (toChild_[1] >= 0 && write(toChild_[1], &kGo, 1) != 1)
        CloseFd(toChild_[1]);
}

void NamespaceChild::Kill() {
    if (pid_ <= 0)
        return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

std::string NamespaceChild::Finish(std::chrono::milliseconds timeout) {
    if (pid_ <= 0)
        return "the child was never started";
    std::string report = early_;
    if (!ReadReport(&report, std::chrono::steady_clock::now() + timeout))
        return "the child did not end in time; it said: " + report;
    std::string end = Reap();
    if (!end.empty())
        return end + "; it said: " + report;
    return report == "ok" ? std::string() : report;
}

// Reads up to the report's end, or to the pipe's end when the child died before it wrote one.
bool NamespaceChild::ReadReport(std::string* report,
                                std::chrono::steady_clock::time_point deadline) {
    char c = 0;
    while (Readable(toParent_[0], deadline)) {
        if (read(toParent_[0], &c, 1) != 1 || c == '\0')
            return true;
        report->push_back(c);
    }
    return false;
}

std::string NamespaceChild::Reap() {
    int status = 0;
    pid_t ended = waitpid(pid_, &status, 0);
    pid_ = -1;
    if (ended < 0)
        return "the child could not be reaped";
    if (WIFSIGNALED(status))
        return "the child died of signal " + std::to_string(WTERMSIG(status));
    if (WEXITSTATUS(status) != 0)
        return "the child exited with status " + std::to_string(WEXITSTATUS(status));
    return {};
}

} // namespace nettest
