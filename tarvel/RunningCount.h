// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One more running animation in count for as long as this lives: kept in an animation's
// coroutine, it lowers the count again also when the coroutine is destroyed before its end.
class CRunningCount {
public:
    explicit CRunningCount(int& count) : count_(count) { ++count_; }
    ~CRunningCount() { --count_; }
    CRunningCount(const CRunningCount&) = delete;
    CRunningCount& operator=(const CRunningCount&) = delete;

private:
    int& count_;
};
