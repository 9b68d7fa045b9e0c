// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the programs' measurements share: the clocks, the process's memory and CPU, the
// percentiles, and the GUI thread's lateness seen from a timer and from calls posted to it.
#include <QEventLoop>
#include <QObject>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace measuring {

using Clock = std::chrono::steady_clock;
using Ms = std::chrono::duration<double, std::milli>;

constexpr int kTimerPeriodMs = 5;
constexpr std::chrono::milliseconds kPostPeriod{10};
constexpr int kIdleMs = 10000;

inline double BootMs() {
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// When the process began, in ms since boot: field 22 of /proc/self/stat, in clock ticks. The
// name (field 2) may hold spaces and brackets, so the count starts after its last bracket.
inline double ProcessStartBootMs() {
    std::ifstream stat("/proc/self/stat");
    const std::string text{std::istreambuf_iterator<char>(stat), {}};
    const std::size_t nameEnd = text.rfind(')');
    if (nameEnd == std::string::npos)
        return NAN;
    std::istringstream fields(text.substr(nameEnd + 1));
    std::string field;
    int k = 2;
    while (k < 22 && fields >> field)
        ++k;
    if (k != 22)
        return NAN;
    char* end = nullptr;
    const double ticks = std::strtod(field.c_str(), &end);
    if (*end != '\0')
        return NAN;
    return ticks * 1e3 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// A line of /proc/self/status given in kB ("VmRSS", "VmHWM"), in MiB; NaN when missing.
inline double StatusMiB(const std::string& name) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(name + ":", 0) == 0)
            return std::strtod(line.c_str() + name.size() + 1, nullptr) / 1024.0;
    return NAN;
}

inline double CpuMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
    };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// The event loop for ms, or until stop is called first.
inline void RunEvents(int ms, std::function<void()>* stop = nullptr) {
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    if (stop)
        *stop = [&loop] { loop.quit(); };
    loop.exec();
    if (stop)
        *stop = nullptr;
}

struct Spread {
    double p50 = NAN;
    double p99 = NAN;
    double max = NAN;
    std::size_t count = 0;
};

// Nearest-rank percentiles.
inline Spread SpreadOf(std::vector<double> samples) {
    if (samples.empty())
        return {};
    std::sort(samples.begin(), samples.end());
    const auto at = [&](double q) {
        const auto rank = static_cast<std::size_t>(std::ceil(q * samples.size()));
        return samples[std::clamp<std::size_t>(rank, 1, samples.size()) - 1];
    };
    return {at(0.50), at(0.99), samples.back(), samples.size()};
}

// How late a precise 5 ms timer comes on the GUI thread: each interval between two timeouts
// less the period.
class TimerLateness {
public:
    TimerLateness() {
        timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer, &QTimer::timeout, [this] { Tick(); });
    }
    void Start() {
        last = Clock::now();
        timer.start(kTimerPeriodMs);
    }
    void Stop() { timer.stop(); }

    std::vector<double> lateness;

private:
    void Tick() {
        const auto now = Clock::now();
        lateness.push_back(Ms(now - last).count() - kTimerPeriodMs);
        last = now;
    }

    QTimer timer;
    Clock::time_point last;
};

// How long a call posted from another thread every 10 ms waits before it runs on the GUI
// thread.
class PostedLatency {
public:
    ~PostedLatency() { Stop(); }
    void Start() {
        running = true;
        poster = std::thread([this] { Post(); });
    }
    void Stop() {
        running = false;
        if (poster.joinable())
            poster.join();
    }

    // Filled on the GUI thread only.
    std::vector<double> waits;

private:
    void Post() {
        auto next = Clock::now();
        while (running) {
            next += kPostPeriod;
            std::this_thread::sleep_until(next);
            const auto sent = Clock::now();
            QMetaObject::invokeMethod(
                &receiver, [this, sent] { waits.push_back(Ms(Clock::now() - sent).count()); },
                Qt::QueuedConnection);
        }
    }

    // Goes before waits, and takes the calls still queued with it.
    QObject receiver;
    std::atomic<bool> running{false};
    std::thread poster;
};

inline void ReportMemory(const char* when) {
    const double rss = StatusMiB("VmRSS");
    const double hwm = StatusMiB("VmHWM");
    std::printf("memory   VmRSS %.1f MiB, VmHWM %.1f MiB (RSS/HWM %.2f) %s\n", rss, hwm, rss / hwm,
                when);
}

inline void ReportSpread(const char* what, const Spread& s, double periodMs) {
    std::printf("  %-34s p50 %6.3f  p99 %6.3f  max %7.3f ms  p99/period %.3f  (%zu samples)\n",
                what, s.p50, s.p99, s.max, s.p99 / periodMs, s.count);
}

// The event loop for 10 s: the CPU the process spends meanwhile.
inline void MeasureIdle() {
    const double cpuBefore = CpuMs();
    const auto start = Clock::now();
    RunEvents(kIdleMs);
    const double wall = Ms(Clock::now() - start).count();
    const double cpu = CpuMs() - cpuBefore;
    std::printf("idle     CPU %.1f ms in %.0f ms of wall time: %.3f %% of one core\n", cpu, wall,
                100.0 * cpu / wall);
}

} // namespace measuring
