// SPDX-License-Identifier: GPL-3.0-or-later
// The threads of animations and game steps: a thread may start the next one, and waiting for
// all of them waits for that one too.
#include "tarvel/players/AnimationThreads.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

using namespace std::chrono_literals;

TEST(AnimationThreadsTest, JoiningAllWaitsForThreadsStartedByThreads) {
    CAnimationThreads threads;
    std::atomic<bool> release{false};
    std::atomic<bool> secondDone{false};
    ASSERT_TRUE(threads.Start([&] {
        while (!release)
            std::this_thread::sleep_for(1ms);
        // As a move that wins starts the end of its game.
        threads.Start([&] {
            std::this_thread::sleep_for(20ms);
            secondDone = true;
        });
    }));
    std::thread releaser([&] {
        std::this_thread::sleep_for(10ms);
        release = true;
    });
    threads.JoinAll();
    releaser.join();
    EXPECT_TRUE(secondDone);
}
