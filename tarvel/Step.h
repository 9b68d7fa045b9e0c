// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <coroutine>
#include <exception>

namespace platform {
class MessageLoop;
}

// An animation, or a part of one, written once as a coroutine: it awaits its pauses (CPause)
// and the steps it is made of (co_await another CStep). Whoever starts the outermost step
// chooses how its pauses pass, and the steps it awaits pass theirs the same way:
// - Run, on a worker: the whole step runs on the calling thread, and a pause blocks it as
//   timing::Wait does;
// - Start, on a message loop's thread: a pause arms a timer of that loop and returns to the
//   loop, whose timer resumes the step; nothing blocks.
// A step does nothing until it is run, started or awaited. Destroying one that is suspended
// destroys the steps it awaits with it, and their pauses never resume. What a step throws
// goes to the step awaiting it, or out of Run; a started step keeps it for Rethrow.
class CStep {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        platform::MessageLoop* loop = nullptr; // the loop that resumes it; null when run inline
        std::coroutine_handle<> awaiting;      // resumed at the end; null for the outermost
        std::exception_ptr error;

        CStep get_return_object() { return CStep(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        auto final_suspend() noexcept;
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };

    CStep(CStep&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
    CStep& operator=(CStep&&) = delete;
    ~CStep();

    // Runs the step to its end on the calling thread; rethrows what it threw.
    void Run();
    // Runs the step up to its first pause, from the loop's thread; the loop does the rest.
    void Start(platform::MessageLoop& loop);
    bool Done() const { return handle_.done(); }
    // Throws what a step that is done threw, if anything.
    void Rethrow() const;

    auto operator co_await() && noexcept;

private:
    explicit CStep(Handle handle) : handle_(handle) {}

    Handle handle_;
};

// At its end a step hands over to the one awaiting it, or back to whoever resumed it.
inline auto CStep::promise_type::final_suspend() noexcept {
    struct Awaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle self) noexcept {
            const std::coroutine_handle<> next = self.promise().awaiting;
            return next ? next : std::noop_coroutine();
        }
        void await_resume() const noexcept {}
    };
    return Awaiter{};
}

// The awaited step runs the way the awaiting one does and resumes it at its end.
inline auto CStep::operator co_await() && noexcept {
    struct Awaiter {
        Handle step;
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle awaiting) noexcept {
            step.promise().loop = awaiting.promise().loop;
            step.promise().awaiting = awaiting;
            return step;
        }
        void await_resume() const {
            if (step.promise().error)
                std::rethrow_exception(step.promise().error);
        }
    };
    return Awaiter{handle_};
}
