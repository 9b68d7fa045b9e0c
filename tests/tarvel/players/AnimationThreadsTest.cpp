// SPDX-License-Identifier: GPL-3.0-or-later
// The threads of animations and game steps: a thread may start the next one, and waiting for
// all of them waits for that one too.
#include "tarvel/players/AnimationThreads.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/types.h>
#include <thread>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

// Whether the thread `tid` of this process sleeps in the kernel, as a thread blocked on a join
// does; false once it has gone.
bool Sleeping(pid_t tid) {
    std::ifstream stat("/proc/self/task/" + std::to_string(tid) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return false;
    // The state follows the name, which is in parentheses and may hold anything.
    const auto name = line.rfind(')');
    return name != std::string::npos && line.size() > name + 2 && line[name + 2] == 'S';
}

bool Gone(pid_t tid) {
    return !std::ifstream("/proc/self/task/" + std::to_string(tid) + "/stat").good();
}

// Polls a condition that another thread makes true.
template <typename Condition> void Await(Condition done) {
    while (!done())
        std::this_thread::sleep_for(1ms);
}

} // namespace

// The first thread starts the second only once the joining thread waits for the first, and
// the second ends only once the first is joined and the joiner waits again: a JoinAll that
// looked once at the threads it had would have returned by then.
TEST(AnimationThreadsTest, JoiningAllWaitsForThreadsStartedByThreads) {
    CAnimationThreads threads;
    const pid_t joiner = gettid();
    std::atomic<bool> joining{false};
    std::atomic<pid_t> first{0};
    std::atomic<bool> secondDone{false};
    ASSERT_TRUE(threads.Start([&] {
        first = gettid();
        Await([&] { return joining && Sleeping(joiner); });
        // As a move that wins starts the end of its game.
        threads.Start([&] {
            Await([&] { return Gone(first) && Sleeping(joiner); });
            secondDone = true;
        });
    }));
    Await([&] { return first != 0; });
    joining = true;
    threads.JoinAll();
    EXPECT_TRUE(secondDone);
}
