// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/MessageLoop.h"

#include "platform/core/Wnd.h"

#include <atomic>
#include <fstream>
#include <gtest/gtest.h>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <unistd.h>

using namespace std::chrono_literals;
using platform::LPARAM;
using platform::LRESULT;
using platform::MessageLoop;
using platform::UINT;
using platform::WPARAM;

namespace {

constexpr UINT kPing = platform::WM_USER + 1;

// Records what reaches it and on which thread; answers a message with wParam + 1.
class Recorder : public platform::Wnd {
public:
    struct Got {
        UINT msg;
        WPARAM w;
        std::thread::id thread;
    };
    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override {
        std::lock_guard lock(mutex);
        got.push_back({msg, w, std::this_thread::get_id()});
        if (onMessage)
            onMessage(msg, w);
        return msg == platform::WM_TIMER ? Wnd::WindowProc(msg, w, l) : static_cast<LRESULT>(w + 1);
    }
    std::vector<Got> Snapshot() {
        std::lock_guard lock(mutex);
        return got;
    }
    std::size_t Count(UINT msg, WPARAM w) {
        std::size_t n = 0;
        for (const Got& g : Snapshot())
            n += g.msg == msg && g.w == w;
        return n;
    }
    std::function<void(UINT, WPARAM)> onMessage;

private:
    std::mutex mutex;
    std::vector<Got> got;
};

// Starts a worker that sends w to wnd and returns once the send waits in the queue.
std::thread SendWhenQueued(MessageLoop& loop, platform::Wnd& wnd, WPARAM w) {
    std::atomic<bool> queued{false};
    loop.SetWakeHandler([&] { queued = true; });
    std::thread worker([&wnd, w] { wnd.SendMessage(kPing, w); });
    while (!queued)
        std::this_thread::yield();
    loop.SetWakeHandler(nullptr);
    return worker;
}

// Whether a thread sleeps in the kernel, as a loop waiting for work does. Where /proc cannot
// tell, the answer is yes, and the caller goes ahead at once.
bool Asleep(pid_t tid) {
    std::ifstream stat("/proc/self/task/" + std::to_string(tid) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return true;
    // The state follows the command name, which is in parentheses and may hold anything.
    const std::size_t close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'S';
}

struct LoopFixture : ::testing::Test {
    MessageLoop loop;
    Recorder wnd;
    LoopFixture() { wnd.CreateWnd(nullptr, {0, 0, 100, 100}); }
};

} // namespace

TEST_F(LoopFixture, WindowsBindToTheLoopOfTheirThreadAndChildrenToTheirParents) {
    EXPECT_EQ(MessageLoop::ForThisThread(), &loop);
    EXPECT_EQ(wnd.GetLoop(), &loop);
    platform::Wnd child;
    std::thread([&] { child.CreateWnd(&wnd, {0, 0, 1, 1}); }).join();
    EXPECT_EQ(child.GetLoop(), &loop);
}

TEST_F(LoopFixture, SendOnTheLoopThreadRunsAtOnce) {
    EXPECT_EQ(wnd.SendMessage(kPing, 41), 42);
    ASSERT_EQ(wnd.Snapshot().size(), 1u);
    EXPECT_EQ(loop.ProcessPending(), 0);
}

TEST_F(LoopFixture, SendFromAWorkerWaitsForTheLoopThread) {
    std::atomic<LRESULT> result{0};
    std::thread worker([&] { result = wnd.SendMessage(kPing, 6); });
    ASSERT_TRUE(loop.RunUntil([&] { return wnd.Snapshot().size() == 1; }, 5s));
    worker.join();
    EXPECT_EQ(result.load(), 7);
    EXPECT_EQ(wnd.Snapshot()[0].thread, std::this_thread::get_id());
}

TEST_F(LoopFixture, AQueuedSendIsHandledBeforeEarlierPosts) {
    wnd.PostMessage(kPing, 1);
    wnd.PostMessage(kPing, 2);
    std::thread worker = SendWhenQueued(loop, wnd, 3);
    loop.RunUntil([&] { return wnd.Snapshot().size() == 3; }, 5s);
    worker.join();
    auto got = wnd.Snapshot();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].w, 3u);
    EXPECT_EQ(got[1].w, 1u);
    EXPECT_EQ(got[2].w, 2u);
}

TEST_F(LoopFixture, TimersRepeatUntilKilledAndReArmingReplaces) {
    wnd.SetTimer(101, 0);
    wnd.SetTimer(101, 20); // replaces the first: one timer 101
    ASSERT_TRUE(loop.RunUntil([&] { return wnd.Count(platform::WM_TIMER, 101) >= 3; }, 5s));
    EXPECT_TRUE(wnd.KillTimer(101));
    EXPECT_FALSE(wnd.KillTimer(101));
    std::size_t fired = wnd.Count(platform::WM_TIMER, 101);
    loop.RunFor(60ms);
    EXPECT_EQ(wnd.Count(platform::WM_TIMER, 101), fired);
    EXPECT_EQ(loop.NextTimerDue(), std::nullopt);
}

TEST_F(LoopFixture, ATimerKilledInItsOwnHandlerFiresOnce) {
    wnd.onMessage = [&](UINT msg, WPARAM id) {
        if (msg == platform::WM_TIMER)
            wnd.KillTimer(id);
    };
    wnd.SetTimer(104, 0);
    loop.RunFor(80ms);
    EXPECT_EQ(wnd.Count(platform::WM_TIMER, 104), 1u);
}

TEST_F(LoopFixture, TimersArmedOnAWorkerFireOnTheLoopThread) {
    std::thread([&] { wnd.SetTimer(5, 1); }).join();
    ASSERT_TRUE(loop.RunUntil([&] { return wnd.Count(platform::WM_TIMER, 5) == 1; }, 5s));
    EXPECT_EQ(wnd.Snapshot()[0].thread, std::this_thread::get_id());
}

TEST_F(LoopFixture, AWaitingLoopWakesForATimerArmedMeanwhile) {
    std::atomic<pid_t> loopThread{0};
    std::thread worker([&] {
        // Armed once the loop sleeps with no timer due, so that only the wake can rouse it.
        while (loopThread == 0 || !Asleep(loopThread))
            std::this_thread::yield();
        wnd.SetTimer(5, 1);
    });
    // Without the wake the loop sleeps to its deadline and gives up with the timer unfired.
    bool fired = loop.RunUntil(
        [&] {
            loopThread = gettid();
            return wnd.Count(platform::WM_TIMER, 5) == 1;
        },
        2s);
    worker.join();
    EXPECT_TRUE(fired);
}

// A predicate that acts (posts a message) is called without the loop's lock, also on its
// last call at the deadline, when the loop has nothing left to do.
TEST_F(LoopFixture, APredicateMayPostWhenTheWaitTimesOut) {
    const auto start = std::chrono::steady_clock::now();
    bool posted = false;
    loop.RunUntil(
        [&] {
            if (!posted && std::chrono::steady_clock::now() - start >= 30ms) {
                wnd.PostMessage(kPing, 7);
                posted = true;
            }
            return false;
        },
        30ms);
    loop.ProcessPending();
    EXPECT_EQ(wnd.Count(kPing, 7), 1u);
}

TEST_F(LoopFixture, AHandlerThatPostsAgainKeepsNeitherProcessPendingNorRunForFromReturning) {
    constexpr int kGuard = 1'000'000; // reached only by a loop that drains for ever
    int handled = 0;
    wnd.onMessage = [&](UINT, WPARAM w) {
        if (++handled < kGuard)
            wnd.PostMessage(kPing, w);
    };
    wnd.PostMessage(kPing, 1);
    wnd.PostMessage(kPing, 2);
    EXPECT_EQ(loop.ProcessPending(), 2);
    EXPECT_EQ(loop.ProcessPending(), 2);
    EXPECT_EQ(handled, 4);
    loop.RunFor(20ms);
    EXPECT_TRUE(loop.ProcessOne()) << "the flood was still going";
}

TEST_F(LoopFixture, ProcessOneHandlesAtMostOneMessage) {
    wnd.PostMessage(kPing, 1);
    wnd.PostMessage(kPing, 2);
    EXPECT_TRUE(loop.ProcessOne());
    EXPECT_EQ(wnd.Snapshot().size(), 1u);
    EXPECT_TRUE(loop.ProcessOne());
    EXPECT_FALSE(loop.ProcessOne());
}

TEST_F(LoopFixture, ADestroyedWindowGetsNothingAndReleasesItsSenders) {
    std::atomic<LRESULT> result{-1};
    auto doomed = std::make_unique<Recorder>();
    doomed->CreateWnd(&wnd, {0, 0, 1, 1});
    doomed->PostMessage(kPing, 1);
    doomed->SetTimer(7, 0);
    std::atomic<bool> queued{false};
    loop.SetWakeHandler([&] { queued = true; });
    std::thread worker([&] { result = doomed->SendMessage(kPing, 9); });
    while (!queued)
        std::this_thread::yield();
    doomed.reset();
    worker.join();
    EXPECT_EQ(result.load(), 0);
    loop.RunFor(40ms);
    EXPECT_TRUE(wnd.Snapshot().empty());
}

// Sends go before posts and timers after both, except that a due timer goes ahead of the
// messages queued after it fell due. Posts and sends carry 1, 2, ... in the order they are
// queued ('p' a post, 's' a send from a worker); the timer is 0.
TEST(MessageLoopFairness, ADueTimerGoesAheadOfWhatWasQueuedAfterItFellDue) {
    struct Case {
        const char* beforeDue;
        const char* afterDue;
        std::vector<WPARAM> order;
    };
    const Case cases[] = {
        {"pp", "p", {1, 2, 0, 3}},
        {"ps", "p", {2, 1, 0, 3}},
        {"p", "sp", {0, 2, 1, 3}}, // a send queued late does not overtake the timer
        {"", "pp", {0, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.beforeDue) + " | " + c.afterDue);
        MessageLoop loop;
        Recorder wnd;
        wnd.CreateWnd(nullptr, {0, 0, 1, 1});
        std::vector<std::thread> senders;
        WPARAM tag = 0;
        auto queue = [&](const char* what) {
            for (; *what; ++what)
                if (*what == 'p')
                    wnd.PostMessage(kPing, ++tag);
                else
                    senders.push_back(SendWhenQueued(loop, wnd, ++tag));
        };
        queue(c.beforeDue);
        wnd.SetTimer(9, 0);
        const MessageLoop::Clock::time_point due = *loop.NextTimerDue();
        while (MessageLoop::Clock::now() < due)
            std::this_thread::sleep_until(due);
        queue(c.afterDue);
        loop.ProcessPending();
        for (std::thread& s : senders)
            s.join();
        std::vector<WPARAM> order;
        for (const auto& g : wnd.Snapshot())
            order.push_back(g.msg == platform::WM_TIMER ? 0 : g.w);
        EXPECT_EQ(order, c.order);
    }
}

// A handler that posts again on every message and a worker that posts without pause keep the
// queue from ever running dry. The timer armed meanwhile still fires, and of the posts only
// those queued before it fell due run before it, however many keep coming.
TEST(MessageLoopFairness, AFloodOfPostsLetsADueTimerThrough) {
    using Clock = MessageLoop::Clock;
    constexpr std::size_t kGuard = 1'000'000; // posts from each side; an unfair loop ends there
    constexpr UINT kAgain = kPing, kWorker = kPing + 1;
    MessageLoop loop;
    Recorder wnd;
    wnd.CreateWnd(nullptr, {0, 0, 1, 1});
    // When each post was about to be queued, by side and number.
    std::vector<Clock::time_point> againStamps(kGuard), workerStamps(kGuard);
    std::size_t againPosted = 0;
    auto postAgain = [&] {
        againStamps[againPosted] = Clock::now();
        wnd.PostMessage(kAgain, againPosted++);
    };

    wnd.SetTimer(5, 15);
    const Clock::time_point due = *loop.NextTimerDue();
    std::atomic<bool> fired{false};
    std::size_t overtaking = 0; // posts queued after the timer fell due that ran before it
    std::size_t behind = 0;     // posts that ran after the timer
    wnd.onMessage = [&](UINT msg, WPARAM i) {
        if (msg == platform::WM_TIMER) {
            fired = true;
            wnd.KillTimer(i);
            return;
        }
        if (fired) {
            ++behind;
            return;
        }
        overtaking += (msg == kAgain ? againStamps : workerStamps)[i] >= due;
        if (msg == kAgain && againPosted < kGuard)
            postAgain();
    };
    postAgain();
    std::thread worker([&] {
        for (std::size_t i = 0; i < kGuard && !fired; ++i) {
            workerStamps[i] = Clock::now();
            wnd.PostMessage(kWorker, i);
        }
    });
    const bool ran = loop.RunUntil([&] { return fired.load(); }, 60s);
    worker.join();
    ASSERT_TRUE(ran);
    while (loop.ProcessOne()) {
    }
    EXPECT_EQ(overtaking, 0u);
    EXPECT_GT(behind, 0u) << "the timer should have gone ahead of queued posts";
}

TEST(MessageLoop, WakeHandlerHearsWorkFromAnyThread) {
    MessageLoop loop;
    Recorder wnd;
    wnd.CreateWnd(nullptr, {0, 0, 1, 1});
    std::atomic<int> wakes{0};
    loop.SetWakeHandler([&] { ++wakes; });
    std::thread([&] {
        wnd.PostMessage(kPing, 1);
        wnd.SetTimer(1, 50);
    }).join();
    EXPECT_EQ(wakes.load(), 2);
    ASSERT_TRUE(loop.NextTimerDue().has_value());
}

TEST(MessageLoop, WithoutALoopSendRunsDirectlyAndPostFails) {
    std::thread([] {
        Recorder wnd;
        wnd.CreateWnd(nullptr, {0, 0, 1, 1});
        EXPECT_EQ(wnd.GetLoop(), nullptr);
        EXPECT_EQ(wnd.SendMessage(kPing, 1), 2);
        EXPECT_FALSE(wnd.PostMessage(kPing, 1));
        EXPECT_FALSE(wnd.SetTimer(1, 1));
    }).join();
}

// Workers post, send, arm and kill timers and move windows while the loop thread handles
// everything: every post and every send arrives exactly once, all on the loop thread.
TEST(MessageLoopStress, WorkersAndTheLoopThreadHammerTogether) {
    MessageLoop loop;
    Recorder wnd;
    wnd.CreateWnd(nullptr, {0, 0, 800, 600});
    std::vector<std::unique_ptr<platform::Wnd>> cards(8);
    for (auto& c : cards) {
        c = std::make_unique<platform::Wnd>();
        c->CreateWnd(&wnd, {0, 0, 71, 96});
    }
    constexpr int kThreads = 4, kPerThread = 500;
    std::atomic<int> done{0};
    std::atomic<LRESULT> sendSum{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t) {
        workers.emplace_back([&, t] {
            std::mt19937 rng(t);
            for (int i = 0; i < kPerThread; ++i) {
                WPARAM tag = static_cast<WPARAM>(t * kPerThread + i);
                wnd.PostMessage(kPing, tag);
                if (i % 25 == 0)
                    sendSum += wnd.SendMessage(kPing + 1, 1);
                wnd.SetTimer(200 + t, rng() % 3);
                if (rng() % 2)
                    wnd.KillTimer(200 + t);
                auto& c = *cards[rng() % cards.size()];
                c.SetPos({static_cast<int>(rng() % 700), static_cast<int>(rng() % 500)});
                c.BringToTop();
            }
            wnd.KillTimer(200 + t);
            ++done;
        });
    }
    auto posts = [&] {
        std::size_t n = 0;
        for (const auto& g : wnd.Snapshot())
            n += g.msg == kPing;
        return n;
    };
    ASSERT_TRUE(
        loop.RunUntil([&] { return done == kThreads && posts() == kThreads * kPerThread; }, 60s));
    for (auto& w : workers)
        w.join();
    loop.ProcessPending();

    std::vector<int> seen(kThreads * kPerThread, 0);
    for (const auto& g : wnd.Snapshot()) {
        EXPECT_EQ(g.thread, std::this_thread::get_id());
        if (g.msg == kPing)
            ++seen[g.w];
    }
    for (int s : seen)
        EXPECT_EQ(s, 1);
    EXPECT_EQ(sendSum.load(), kThreads * (kPerThread / 25) * 2);
    EXPECT_EQ(wnd.GetChildren().size(), cards.size());
}
