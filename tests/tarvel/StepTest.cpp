// SPDX-License-Identifier: GPL-3.0-or-later
// Steps written once as coroutines, run inline on a worker and on a message loop.
#include "tarvel/Step.h"

#include "platform/core/MessageLoop.h"
#include "tarvel/Pause.h"
#include "tests/Pace.h"

#include <gtest/gtest.h>
#include <mutex>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;
using platform::MessageLoop;

namespace {

// What the steps did, and which waits they asked for on which thread, in order.
struct Log {
    std::vector<std::string> events;
    std::mutex mutex;
    std::vector<std::chrono::milliseconds> waits;
    std::vector<std::thread::id> waitThreads;

    void Hook() {
        timing::SetWaitHook([this](std::chrono::milliseconds d) {
            std::lock_guard lock(mutex);
            waits.push_back(d);
            waitThreads.push_back(std::this_thread::get_id());
        });
    }
};

// Sets its flag when the coroutine frame that holds it goes.
struct Alive {
    bool* gone;
    ~Alive() { *gone = true; }
};

CStep Leaf(Log& log, std::string name, int pauses, std::chrono::milliseconds d) {
    for (int i = 1; i <= pauses; ++i) {
        log.events.push_back(name + std::to_string(i));
        co_await CPause(d);
    }
    log.events.push_back(name + " end");
}

CStep Outer(Log& log) {
    log.events.push_back("outer");
    co_await Leaf(log, "a", 2, 3ms);
    co_await CPause(7ms);
    co_await Leaf(log, "b", 1, 5ms);
    log.events.push_back("outer end");
}

CStep Throwing(Log& log) {
    co_await CPause(1ms);
    log.events.push_back("throw");
    throw std::runtime_error("step failed");
}

CStep Catching(Log& log) {
    try {
        co_await Throwing(log);
    } catch (const std::runtime_error&) {
        log.events.push_back("caught");
    }
    co_await Throwing(log);
    log.events.push_back("not reached");
}

CStep Guarded(Log& log, bool& outerGone, bool& innerGone) {
    const Alive outer{&outerGone};
    log.events.push_back("begun");
    co_await [](Log& l, bool& gone) -> CStep {
        const Alive inner{&gone};
        co_await CPause(5ms);
        l.events.push_back("inner resumed");
    }(log, innerGone);
    log.events.push_back("outer resumed");
}

struct Way {
    const char* name;
    bool onLoop;
    double pace;
};

void PrintTo(const Way& way, std::ostream* os) {
    *os << way.name;
}

// The same steps run inline on a worker and on a loop, there at no pace (the loop's next
// turn) and at a small one (the loop's timers).
class StepWayTest : public ::testing::TestWithParam<Way> {
protected:
    // Runs step to its end the way of the test; returns the thread it ran on.
    std::thread::id RunToEnd(CStep& step) {
        if (!GetParam().onLoop) {
            std::thread worker([&] { RunCatching(step); });
            const std::thread::id id = worker.get_id();
            worker.join();
            return id;
        }
        step.Start(loop);
        EXPECT_TRUE(loop.RunUntil([&] { return step.Done(); }, 30s));
        try {
            step.Rethrow();
        } catch (const std::runtime_error& e) {
            thrown = e.what();
        }
        return std::this_thread::get_id();
    }
    void RunCatching(CStep& step) {
        try {
            step.Run();
        } catch (const std::runtime_error& e) {
            thrown = e.what();
        }
    }

    MessageLoop loop;
    TestPace pace{GetParam().pace};
    Log log;
    std::string thrown;
};

TEST_P(StepWayTest, NestedStepsResumeInOrderWithTheirWaitsOnTheRunningThread) {
    log.Hook();
    CStep step = Outer(log);
    const std::thread::id ranOn = RunToEnd(step);

    EXPECT_EQ(log.events,
              (std::vector<std::string>{"outer", "a1", "a2", "a end", "b1", "b end", "outer end"}));
    EXPECT_EQ(log.waits, (std::vector<std::chrono::milliseconds>{3ms, 3ms, 7ms, 5ms}));
    EXPECT_EQ(log.waitThreads, std::vector<std::thread::id>(4, ranOn));
}

TEST_P(StepWayTest, ExceptionGoesToTheAwaitingStepAndOutOfTheOutermost) {
    CStep step = Catching(log);
    RunToEnd(step);

    EXPECT_EQ(log.events, (std::vector<std::string>{"throw", "caught", "throw"}));
    EXPECT_EQ(thrown, "step failed");
}

INSTANTIATE_TEST_SUITE_P(Ways, StepWayTest,
                         ::testing::Values(Way{"Inline", false, 0}, Way{"InlinePaced", false, 0.05},
                                           Way{"LoopNextTurn", true, 0},
                                           Way{"LoopTimers", true, 0.05}),
                         [](const ::testing::TestParamInfo<Way>& info) { return info.param.name; });

TEST(StepLoopTest, StartReturnsAtThePauseAndEachTurnResumesOnceAtNoPace) {
    const TestPace pace;
    MessageLoop loop;
    Log log;
    CStep a = Leaf(log, "a", 2, 5ms);
    CStep b = Leaf(log, "b", 2, 5ms);
    a.Start(loop);
    b.Start(loop);
    EXPECT_EQ(log.events, (std::vector<std::string>{"a1", "b1"}));

    for (const char* next : {"a2", "b2", "a end", "b end"}) {
        ASSERT_TRUE(loop.ProcessOne());
        EXPECT_EQ(log.events.back(), next);
    }
    EXPECT_TRUE(a.Done());
    EXPECT_TRUE(b.Done());
    EXPECT_FALSE(loop.ProcessOne());
}

TEST(StepLoopTest, LongPauseHoldsOnlyItsOwnStep) {
    const TestPace pace(1);
    MessageLoop loop;
    Log log;
    CStep slow = Leaf(log, "slow", 1, 10min);
    CStep quick = Leaf(log, "quick", 3, 1ms);
    slow.Start(loop);
    quick.Start(loop);

    ASSERT_TRUE(loop.RunUntil([&] { return quick.Done(); }, 30s));
    EXPECT_FALSE(slow.Done());
    EXPECT_EQ(log.events,
              (std::vector<std::string>{"slow1", "quick1", "quick2", "quick3", "quick end"}));
}

// Destroyed in its nested pause, a step frees both frames, and the loop's shot that falls due
// later resumes nothing.
TEST(StepLoopTest, DestroyedWhilePausedFreesItsFramesAndIsNeverResumed) {
    for (const double paceValue : {0.0, 1.0}) {
        SCOPED_TRACE(paceValue);
        const TestPace pace(paceValue);
        MessageLoop loop;
        Log log;
        bool outerGone = false;
        bool innerGone = false;
        {
            CStep step = Guarded(log, outerGone, innerGone);
            step.Start(loop);
            EXPECT_FALSE(innerGone);
        }
        EXPECT_TRUE(outerGone);
        EXPECT_TRUE(innerGone);

        ASSERT_TRUE(loop.RunUntil([&] { return !loop.NextTimerDue(); }, 30s));
        loop.ProcessPending();
        EXPECT_EQ(log.events, std::vector<std::string>{"begun"});
    }
}

// A held pause leaves the loop free for everything else and keeps its step until the hold is
// lifted; a step destroyed meanwhile is not resumed by the looks that follow.
TEST(StepLoopTest, AHeldPauseKeepsItsStepWithoutBlockingTheLoop) {
    const TestPace pace;
    MessageLoop loop;
    Log log;
    bool hold = true;
    timing::SetHoldHook([&] { return hold; });
    CStep held = Leaf(log, "held", 1, 5ms);
    held.Start(loop);
    {
        CStep dropped = Leaf(log, "dropped", 1, 5ms);
        dropped.Start(loop);
    }
    bool otherWork = false;
    loop.PostTask([&] { otherWork = true; });
    ASSERT_TRUE(loop.RunUntil([&] { return otherWork; }, 30s));
    // Several looks go by, all still held.
    int looks = 0;
    loop.PostTaskAfter(5 * timing::kHoldLook, [&] { ++looks; });
    ASSERT_TRUE(loop.RunUntil([&] { return looks > 0; }, 30s));
    EXPECT_FALSE(held.Done());

    hold = false;
    ASSERT_TRUE(loop.RunUntil([&] { return held.Done(); }, 30s));
    ASSERT_TRUE(loop.RunUntil([&] { return !loop.NextTimerDue(); }, 30s));
    loop.ProcessPending();
    EXPECT_EQ(log.events, (std::vector<std::string>{"held1", "dropped1", "held end"}));
}

} // namespace
