// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/core/Messages.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace platform {

class Wnd;

// The message queue and timer list of the thread that owns the windows. Any thread may post,
// send and arm timers; handlers run only on the owner thread, inside Process*/Run*. Sent
// messages go before posted ones, and timers after both, as on the desktop platform, with one
// exception so that a stream of messages cannot starve a timer: a due timer waits only for
// the messages, sent or posted, that were queued before it fell due, and goes ahead of the
// first one queued after. A blocked sender may thus wait for the timers that fell due before
// it sent, never for posts.
class MessageLoop {
public:
    using Clock = std::chrono::steady_clock;
    // The shortest timer period; a delay of 0 means "as soon as timers are delivered".
    static constexpr std::chrono::milliseconds kMinTimer{10};

    // Binds the loop to the constructing thread.
    MessageLoop();
    // Pending sends are answered with 0 so that no sender waits forever.
    ~MessageLoop();
    MessageLoop(const MessageLoop&) = delete;
    MessageLoop& operator=(const MessageLoop&) = delete;

    // The loop owned by the calling thread, or null.
    static MessageLoop* ForThisThread();
    bool IsLoopThread() const { return std::this_thread::get_id() == owner_; }

    bool Post(Wnd* wnd, UINT msg, WPARAM wParam, LPARAM lParam);
    // Runs task on the loop's thread, in order with the posted messages.
    void PostTask(std::function<void()> task);
    // Runs task once on the loop's thread when delay has passed, in order with the timers;
    // unlike a window's timer, not held to kMinTimer.
    void PostTaskAfter(Clock::duration delay, std::function<void()> task);
    LRESULT Send(Wnd* wnd, UINT msg, WPARAM wParam, LPARAM lParam);
    void SetTimer(Wnd* wnd, std::uintptr_t id, unsigned elapseMs);
    bool KillTimer(Wnd* wnd, std::uintptr_t id);
    // Drops everything queued for a window that is going away.
    void Forget(Wnd* wnd);

    // Handles at most one pending message or due timer; false when there was none.
    bool ProcessOne();
    // Handles as many messages and due timers as were pending when called, and returns how
    // many: what the handlers post meanwhile waits for the next call, so that a handler that
    // posts again cannot keep it from returning.
    int ProcessPending();
    // Processes messages until pred() holds (checked after every message) or the timeout
    // passes; returns pred(). Past the timeout it returns even while messages keep coming.
    bool RunUntil(const std::function<bool()>& pred, std::chrono::milliseconds timeout);
    void RunFor(std::chrono::milliseconds duration);

    // Called from any thread whenever new work arrives (the display layer wakes its event loop).
    void SetWakeHandler(std::function<void()> wake);
    std::optional<Clock::time_point> NextTimerDue() const;

private:
    struct SendState;
    struct Item {
        Wnd* wnd;
        UINT msg;
        WPARAM wParam;
        LPARAM lParam;
        SendState* reply; // null for posted messages
        std::function<void()> task;
        Clock::time_point queued;
    };
    struct Timer {
        Wnd* wnd;
        std::uintptr_t id;
        Clock::duration period;
        Clock::time_point due;
        std::function<void()> task; // a single shot of PostTaskAfter, with no window
        bool Is(const Wnd* w, std::uintptr_t i) const { return !task && wnd == w && id == i; }
    };

    // Timers count as due if they fell due by dueBy.
    std::optional<Item> TakeLocked(Clock::time_point dueBy);
    bool HandleOne(Clock::time_point dueBy);
    void AddTimerLocked(Timer timer);
    // Handles what was pending when called, stopping early once done() holds after a message;
    // returns whether it stopped so.
    bool HandlePending(const std::function<bool()>& done);
    void Wake();

    const std::thread::id owner_;
    MessageLoop* const previous_;
    mutable std::mutex mutex_;
    std::condition_variable arrived_;
    std::condition_variable replied_;
    std::deque<Item> sent_;
    std::deque<Item> posted_;
    std::list<Timer> timers_;
    unsigned timerChanges_ = 0; // so that a wait notices a timer armed meanwhile
    std::function<void()> wake_;
};

} // namespace platform
