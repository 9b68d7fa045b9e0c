// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvel/players/AnimationThreads.h"

#include <system_error>

bool CAnimationThreads::Start(std::function<void()> animation) {
    std::lock_guard lock(mutex_);
    JoinFinishedLocked();
    Worker& worker = workers_.emplace_back();
    try {
        worker.thread = std::thread([&done = worker.done, animation = std::move(animation)] {
            animation();
            done = true;
        });
    } catch (const std::system_error&) {
        workers_.pop_back();
        return false;
    }
    return true;
}

void CAnimationThreads::JoinAll() {
    for (;;) {
        std::list<Worker> running;
        {
            std::lock_guard lock(mutex_);
            running.splice(running.end(), workers_);
        }
        if (running.empty())
            return;
        for (Worker& worker : running)
            worker.thread.join();
    }
}

// A thread that is done has only its return left, so joining it does not wait.
void CAnimationThreads::JoinFinishedLocked() {
    for (auto it = workers_.begin(); it != workers_.end();) {
        if (it->done) {
            it->thread.join();
            it = workers_.erase(it);
        } else {
            ++it;
        }
    }
}
