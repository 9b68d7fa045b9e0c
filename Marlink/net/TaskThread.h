// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

// One thread that runs the tasks posted to it one after the other, in the order posted: the
// search and the creation of a game run here, where they may wait for the user to close a
// message and for the pause before a game is created, while the session's own thread goes on.
// The thread starts with the first task: a program that never searches has none.
class CTaskThread {
public:
    CTaskThread() = default;
    // Runs the task already running to its end, drops the others and joins.
    ~CTaskThread();
    CTaskThread(const CTaskThread&) = delete;
    CTaskThread& operator=(const CTaskThread&) = delete;

    void Post(std::function<void()> task);
    // Nothing is queued and nothing runs.
    bool IsIdle() const;

private:
    void Run();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> tasks_;
    bool running_ = false;
    bool stopping_ = false;
    std::thread thread_;
};
