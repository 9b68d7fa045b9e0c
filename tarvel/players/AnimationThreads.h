// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <functional>
#include <list>
#include <mutex>
#include <thread>

// The worker threads of one animated object: each runs one animation to its end and returns
// at once to the caller of Start. A finished thread is joined when the next one starts, the
// others by JoinAll or the destructor, so that no thread outlives the window it draws on.
class CAnimationThreads {
public:
    CAnimationThreads() = default;
    ~CAnimationThreads() { JoinAll(); }
    CAnimationThreads(const CAnimationThreads&) = delete;
    CAnimationThreads& operator=(const CAnimationThreads&) = delete;

    // False when no thread could be started; the animation then does not run.
    bool Start(std::function<void()> animation);
    // Waits for every thread, also those started meanwhile by the threads themselves. Not
    // from one of these threads.
    void JoinAll();

private:
    struct Worker {
        std::thread thread;
        std::atomic<bool> done{false};
    };
    void JoinFinishedLocked();

    std::mutex mutex_;
    std::list<Worker> workers_;
};
