// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/MessageLoop.h"

#include "platform/core/Wnd.h"

#include <algorithm>

namespace platform {
namespace {
thread_local MessageLoop* tCurrentLoop = nullptr;
}

struct MessageLoop::SendState {
    bool done = false;
    LRESULT result = 0;
};

MessageLoop::MessageLoop() : owner_(std::this_thread::get_id()), previous_(tCurrentLoop) {
    tCurrentLoop = this;
}

MessageLoop::~MessageLoop() {
    {
        std::lock_guard lock(mutex_);
        for (Item& item : sent_)
            item.reply->done = true;
        sent_.clear();
        posted_.clear();
        timers_.clear();
    }
    replied_.notify_all();
    tCurrentLoop = previous_;
}

MessageLoop* MessageLoop::ForThisThread() {
    return tCurrentLoop;
}

bool MessageLoop::Post(Wnd* wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    {
        std::lock_guard lock(mutex_);
        posted_.push_back({wnd, msg, wParam, lParam, nullptr, {}, Clock::now()});
    }
    Wake();
    return true;
}

void MessageLoop::PostTask(std::function<void()> task) {
    {
        std::lock_guard lock(mutex_);
        posted_.push_back({nullptr, 0, 0, 0, nullptr, std::move(task), Clock::now()});
    }
    Wake();
}

LRESULT MessageLoop::Send(Wnd* wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (IsLoopThread())
        return wnd->WindowProc(msg, wParam, lParam);
    SendState state;
    std::unique_lock lock(mutex_);
    sent_.push_back({wnd, msg, wParam, lParam, &state, {}, Clock::now()});
    lock.unlock();
    Wake();
    lock.lock();
    replied_.wait(lock, [&] { return state.done; });
    return state.result;
}

void MessageLoop::SetTimer(Wnd* wnd, std::uintptr_t id, unsigned elapseMs) {
    Clock::duration period =
        std::max<Clock::duration>(std::chrono::milliseconds(elapseMs), kMinTimer);
    {
        std::lock_guard lock(mutex_);
        auto it = std::find_if(timers_.begin(), timers_.end(),
                               [&](const Timer& t) { return t.Is(wnd, id); });
        Timer timer{wnd, id, period, Clock::now() + period, {}};
        if (it != timers_.end())
            *it = std::move(timer);
        else
            AddTimerLocked(std::move(timer));
    }
    arrived_.notify_all();
    Wake();
}

void MessageLoop::PostTaskAfter(Clock::duration delay, std::function<void()> task) {
    {
        std::lock_guard lock(mutex_);
        AddTimerLocked({nullptr, 0, delay, Clock::now() + delay, std::move(task)});
    }
    arrived_.notify_all();
    Wake();
}

void MessageLoop::AddTimerLocked(Timer timer) {
    timers_.push_back(std::move(timer));
    ++timerChanges_;
}

bool MessageLoop::KillTimer(Wnd* wnd, std::uintptr_t id) {
    std::lock_guard lock(mutex_);
    return std::erase_if(timers_, [&](const Timer& t) { return t.Is(wnd, id); }) > 0;
}

void MessageLoop::Forget(Wnd* wnd) {
    {
        std::lock_guard lock(mutex_);
        for (Item& item : sent_)
            if (item.wnd == wnd)
                item.reply->done = true;
        std::erase_if(sent_, [&](const Item& i) { return i.wnd == wnd; });
        std::erase_if(posted_, [&](const Item& i) { return i.wnd == wnd; });
        std::erase_if(timers_, [&](const Timer& t) { return !t.task && t.wnd == wnd; });
    }
    replied_.notify_all();
}

std::optional<MessageLoop::Item> MessageLoop::TakeLocked(Clock::time_point dueBy) {
    auto timer = std::min_element(timers_.begin(), timers_.end(),
                                  [](const Timer& a, const Timer& b) { return a.due < b.due; });
    const bool timerDue = timer != timers_.end() && timer->due <= dueBy;
    std::deque<Item>* queue = !sent_.empty() ? &sent_ : !posted_.empty() ? &posted_ : nullptr;
    if (queue && !(timerDue && timer->due <= queue->front().queued)) {
        Item item = std::move(queue->front());
        queue->pop_front();
        return item;
    }
    if (!timerDue)
        return std::nullopt;
    if (timer->task) {
        Item shot{nullptr, 0, 0, 0, nullptr, std::move(timer->task), {}};
        timers_.erase(timer);
        return shot;
    }
    timer->due = Clock::now() + timer->period;
    return Item{timer->wnd, WM_TIMER, timer->id, 0, nullptr, {}, {}};
}

bool MessageLoop::ProcessOne() {
    return HandleOne(Clock::now());
}

bool MessageLoop::HandleOne(Clock::time_point dueBy) {
    std::unique_lock lock(mutex_);
    std::optional<Item> item = TakeLocked(dueBy);
    lock.unlock();
    if (!item)
        return false;
    if (item->task) {
        item->task();
        return true;
    }
    LRESULT result = item->wnd ? item->wnd->WindowProc(item->msg, item->wParam, item->lParam) : 0;
    if (item->reply) {
        lock.lock();
        item->reply->result = result;
        item->reply->done = true;
        lock.unlock();
        replied_.notify_all();
    }
    return true;
}

// Counts what is pending now and handles that many, with the timers due now: a timer fired
// here is due again only later, and the messages queued meanwhile line up behind the counted
// ones, except sends, which may take the place of counted posts. So whatever is left came
// after the count and has called the wake handler since.
bool MessageLoop::HandlePending(const std::function<bool()>& done) {
    Clock::time_point now;
    std::size_t left = 0;
    {
        // The time is read under the lock, so that nothing queued after it is counted.
        std::lock_guard lock(mutex_);
        now = Clock::now();
        left = sent_.size() + posted_.size() +
               std::count_if(timers_.begin(), timers_.end(),
                             [&](const Timer& t) { return t.due <= now; });
    }
    for (; left > 0 && HandleOne(now); --left)
        if (done())
            return true;
    return false;
}

int MessageLoop::ProcessPending() {
    int n = 0;
    HandlePending([&n] {
        ++n;
        return false;
    });
    return n;
}

bool MessageLoop::RunUntil(const std::function<bool()>& pred, std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        // The predicate may post or arm timers itself: never under the lock.
        if (HandlePending(pred) || pred())
            return true;
        if (Clock::now() >= deadline) // however many messages keep coming
            return false;
        std::unique_lock lock(mutex_);
        auto wakeAt = deadline;
        for (const Timer& t : timers_)
            wakeAt = std::min(wakeAt, t.due);
        const unsigned changes = timerChanges_;
        arrived_.wait_until(lock, wakeAt, [&] {
            return !sent_.empty() || !posted_.empty() || timerChanges_ != changes;
        });
        const bool timedOut = Clock::now() >= deadline && sent_.empty() && posted_.empty();
        lock.unlock();
        if (timedOut)
            return pred();
    }
}

void MessageLoop::RunFor(std::chrono::milliseconds duration) {
    RunUntil([] { return false; }, duration);
}

void MessageLoop::SetWakeHandler(std::function<void()> wake) {
    std::lock_guard lock(mutex_);
    wake_ = std::move(wake);
}

std::optional<MessageLoop::Clock::time_point> MessageLoop::NextTimerDue() const {
    std::lock_guard lock(mutex_);
    std::optional<Clock::time_point> next;
    for (const Timer& t : timers_)
        if (!next || t.due < *next)
            next = t.due;
    return next;
}

void MessageLoop::Wake() {
    arrived_.notify_all();
    std::function<void()> wake;
    {
        std::lock_guard lock(mutex_);
        wake = wake_;
    }
    if (wake)
        wake();
}

} // namespace platform
