// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvel/Timing.h"

#include <atomic>
#include <cmath>
#include <memory>
#include <mutex>
#include <thread>

namespace timing {
namespace {

std::atomic<double> gPace{1.0};

std::mutex gHookMutex;
std::shared_ptr<const WaitHook> gHook;

std::shared_ptr<const WaitHook> CurrentHook() {
    std::lock_guard lock(gHookMutex);
    return gHook;
}

std::shared_ptr<const HoldHook> gHoldHook;

} // namespace

void SetPace(double pace) {
    gPace = pace > 0 ? pace : 0.0;
}

void SetWaitHook(WaitHook hook) {
    auto shared = hook ? std::make_shared<const WaitHook>(std::move(hook)) : nullptr;
    std::lock_guard lock(gHookMutex);
    gHook = std::move(shared);
}

void SetHoldHook(HoldHook hook) {
    auto shared = hook ? std::make_shared<const HoldHook>(std::move(hook)) : nullptr;
    std::lock_guard lock(gHookMutex);
    gHoldHook = std::move(shared);
}

bool IsHeld() {
    std::shared_ptr<const HoldHook> hook;
    {
        std::lock_guard lock(gHookMutex);
        hook = gHoldHook;
    }
    return hook && (*hook)();
}

void Wait(milliseconds d) {
    RunWaitHook(d);
    // At no pace there is no wait at all: a yield there would hand a loaded core's time slice
    // to whatever else runs on it, at every step of every animation.
    if (const std::chrono::nanoseconds paced = Paced(d); paced.count() > 0)
        std::this_thread::sleep_for(paced);
}

void RunWaitHook(milliseconds d) {
    if (const auto hook = CurrentHook())
        (*hook)(d);
}

std::chrono::nanoseconds Paced(milliseconds d) {
    const std::chrono::duration<double, std::nano> paced = d * gPace.load();
    return std::chrono::round<std::chrono::nanoseconds>(paced);
}

unsigned TimerMs(milliseconds d) {
    return static_cast<unsigned>(std::lround(static_cast<double>(d.count()) * gPace.load()));
}

} // namespace timing
