// SPDX-License-Identifier: GPL-3.0-or-later
#include "Marlink/net/TaskThread.h"

#include <utility>

CTaskThread::~CTaskThread() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        tasks_.clear();
    }
    wake_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

void CTaskThread::Post(std::function<void()> task) {
    {
        const std::lock_guard lock(mutex_);
        if (stopping_)
            return;
        tasks_.push_back(std::move(task));
        if (!thread_.joinable())
            thread_ = std::thread([this] { Run(); });
    }
    wake_.notify_all();
}

bool CTaskThread::IsIdle() const {
    const std::lock_guard lock(mutex_);
    return tasks_.empty() && !running_;
}

void CTaskThread::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
        if (stopping_)
            return;
        std::function<void()> task = std::move(tasks_.front());
        tasks_.pop_front();
        running_ = true;
        lock.unlock();
        task();
        lock.lock();
        running_ = false;
    }
}
