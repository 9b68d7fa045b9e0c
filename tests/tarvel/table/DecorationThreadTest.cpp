// SPDX-License-Identifier: GPL-3.0-or-later
// A table's message box asked from two threads at once, and two tables in one process each
// with its own animations; run under the thread sanitizer in the model-only build.
#include "platform/core/MessageLoop.h"
#include "tarvel/table/Decoration.h"
#include "tests/Pace.h"

#include <atomic>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace {

// A table of four on its view, as a game has it.
class DecorationThreadTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(view.CreateWnd(nullptr, {0, 0, 800, 600}));
        table.numberPlayers = 4;
        table.InitDecoration(&view, false);
    }

    platform::Wnd view;
    CDecoration table;
};

// The new-party question of a command and the redeal message of a step, asked at once: each
// is answered for its own buttons, as nobody answers them (the question as cancelled, the
// redeal as read), and neither writes what the other reads.
TEST_F(DecorationThreadTest, QuestionAndRedealAskedAtOnceKeepTheirOwnButtons) {

    constexpr int kRounds = 300;
    std::atomic<int> wrong{0};
    auto ask = [&](const char* text, int style, int answer) {
        return std::thread([&, text, style, answer] {
            for (int k = 0; k < kRounds; ++k)
                wrong += table.MessageWnd(text, style) != answer;
        });
    };
    std::thread command = ask("Начать новую партию?\nДанная партия будет прервана!",
                              static_cast<int>(CMessageBox::kYesNo), CMessageBox::kSecond);
    std::thread step =
        ask("Сдать карты заново!", static_cast<int>(CMessageBox::kOneButton), CMessageBox::kFirst);
    command.join();
    step.join();
    EXPECT_EQ(wrong, 0);
}

// A table of two on a view of its own, as each of two games in one process has it.
struct OwnTable {
    OwnTable() {
        view.CreateWnd(nullptr, {0, 0, 800, 600});
        table.numberPlayers = 2;
        table.InitDecoration(&view, false);
        table.OnSize(800, 600);
    }
    platform::Wnd view;
    CDecoration table;
};

// Each table counts its own animations and is hurried alone: the one stopped jumps to every
// end while the other glides, blinks and rings as before, and neither sees the other running.
TEST(TwoTablesTest, EachTableCountsAndStopsOnlyItsOwnAnimations) {
    TestPace pace;
    platform::MessageLoop loop; // the blinks' loop
    OwnTable stopped;
    OwnTable playing;
    CDecoration& a = stopped.table;
    CDecoration& b = playing.table;
    a.StopAnimations(true);
    a.SetSound(false);

    // Which table was running at each wait of an animation, on whichever thread waited.
    std::mutex mutex;
    std::vector<std::pair<bool, bool>> waits;
    timing::SetWaitHook([&](timing::milliseconds) {
        const std::lock_guard lock(mutex);
        waits.emplace_back(a.IsAnimating(), b.IsAnimating());
    });
    const auto take = [&] {
        const std::lock_guard lock(mutex);
        return std::exchange(waits, {});
    };
    using Seen = std::vector<std::pair<bool, bool>>;
    const Seen bAlone(1, {false, true});
    const auto repeated = [](const Seen& one, std::size_t n) {
        Seen all;
        for (std::size_t k = 0; k < n; ++k)
            all.insert(all.end(), one.begin(), one.end());
        return all;
    };

    for (CDecoration* t : {&a, &b}) {
        SCOPED_TRACE(t == &a ? "the stopped table" : "the playing table");
        const bool glides = t == &b;
        CCard* card = t->pack.GetCard(0);
        card->CardMoveSound(400, 300, CCard::kSoundLaid);
        EXPECT_EQ(take(), glides ? repeated(bAlone, timing::kMoveSteps - 2) : Seen{});
        EXPECT_EQ(card->GetCardPos(), (platform::Point{400, 300}));

        t->coin.SetMoneyPos(0, 0);
        t->coin.MoneyMove(500, 400);
        EXPECT_EQ(take(), glides ? repeated(bAlone, timing::kCoinLongFlightSteps - 2) : Seen{});
        EXPECT_EQ(t->coin.GetMoneyPos(), (platform::Point{500, 400}));

        t->bank.BankGameAnim();
        ASSERT_TRUE(loop.RunUntil([t] { return !t->IsAnimating(); }, std::chrono::seconds(5)));
        EXPECT_EQ(take(), glides ? bAlone : Seen{}) << "the blink's one wait";
    }
    EXPECT_FALSE(a.pack.animations.staticSound || a.coin.staticSound);
    EXPECT_TRUE(b.pack.animations.staticSound && b.coin.staticSound);
    EXPECT_FALSE(b.pack.animations.staticStopProcess || b.coin.staticStopProcess ||
                 b.bank.staticStopProcess);
}

} // namespace
