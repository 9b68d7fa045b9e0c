// SPDX-License-Identifier: GPL-3.0-or-later
// The money displays in the model: which stack each amount shows, the bank's amount and its
// blink on the window's loop.
#include "platform/core/MessageLoop.h"
#include "tarvel/dialogs/Utilities.h"
#include "tarvel/players/BankGame.h"
#include "tarvel/players/BankPlayer.h"
#include "tests/Pace.h"
#include "tests/tarvel/players/MoneyTesting.h"
#include "tests/tarvel/players/RecordingDC.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

using namespace std::chrono_literals;
using platform::Rect;
using platform::Region;
using platform::Wnd;
using platform::WndChange;

namespace {

TEST(StackArtTest, AmountsWithoutAStackShowNothing) {
    for (const int money : {0, -10, 15, 1210, 5, 1195, 1201, -1200, 100000, INT_MIN, INT_MAX}) {
        const MoneyStackArt art = CBankPlayer::ArtFor(money);
        EXPECT_EQ(art.picture, 3000u) << money;
        EXPECT_EQ(art.shape, 5000u) << money;
    }
}

TEST(StackArtTest, RangesShareOnePictureAndFourHundredHasItsOwn) {
    EXPECT_EQ(CBankPlayer::ArtFor(230).picture, CBankPlayer::ArtFor(240).picture);
    EXPECT_EQ(CBankPlayer::ArtFor(390).picture, CBankPlayer::ArtFor(370).picture);
    EXPECT_NE(CBankPlayer::ArtFor(400).picture, CBankPlayer::ArtFor(390).picture);
    EXPECT_NE(CBankPlayer::ArtFor(400).picture, CBankPlayer::ArtFor(410).picture);
}

class BankPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(view.CreateWnd(nullptr, {0, 0, 800, 600}));
        ASSERT_EQ(stack.InitBankPlayer(&view), 1);
        ASSERT_TRUE(card.CreateWnd(&view, {0, 0, 71, 96}));
    }
    Wnd view;
    CBankPlayer stack;
    Wnd card;
};

TEST_F(BankPlayerTest, StartsHiddenWithoutPictureOrShape) {
    EXPECT_EQ(stack.GetWindowRect(), (Rect{0, 0, 68, 60}));
    EXPECT_FALSE(stack.IsWindowVisible());
    EXPECT_FALSE(stack.GetWindowRgn().has_value());
    EXPECT_EQ(stack.GetPictureId(), 0u);
    EXPECT_EQ(stack.GetMoney(), 0);
}

TEST_F(BankPlayerTest, SetMoneyShowsTheStackOfTheAmountAndKeepsTheAmount) {
    struct Case {
        int money;
        unsigned picture;
        unsigned shape;
    };
    for (const Case c :
         {Case{10, 1015, 1028}, Case{240, 1023, 1035}, Case{0, 3000, 5000}, Case{-10, 3000, 5000},
          Case{15, 3000, 5000}, Case{1210, 3000, 5000}, Case{1200, 4200, 6200}}) {
        const unsigned paints = stack.GetInvalidateCount();
        stack.SetMoney(c.money);
        EXPECT_EQ(stack.GetMoney(), c.money);
        EXPECT_EQ(stack.GetPictureId(), c.picture) << c.money;
        EXPECT_EQ(stack.GetWindowRgn(), Shape(c.shape)) << c.money;
        EXPECT_EQ(stack.GetPictureSize(), (platform::Size{68, 60})) << c.money;
        EXPECT_GT(stack.GetInvalidateCount(), paints) << c.money;
    }
    EXPECT_EQ(stack.moneyLabel.GetText(), "") << "the stack has no amount text";

    RecordingDC dc;
    stack.OnPaint(dc);
    ASSERT_EQ(dc.drawn.size(), 1u);
    EXPECT_EQ(dc.drawn[0].area, (Rect{0, 0, 68, 60}));
}

TEST_F(BankPlayerTest, SetPosMovesWithoutResizingBelowTheCards) {
    stack.BringToTop();
    stack.SetPos(155, 539);
    EXPECT_EQ(stack.GetWindowRect(), (Rect{155, 539, 223, 599}));
    EXPECT_EQ(stack.GetStackIndex(), 1) << "below the card";
    stack.Show(true);
    EXPECT_TRUE(stack.IsWindowVisible());
    stack.Show(false);
    EXPECT_FALSE(stack.IsWindowVisible());
}

// What the bank's paint draws at each repaint the bank asks for, painted as it asks, and
// whether one was asked for on another thread than the loop's.
class PaintRecorder : public platform::WndObserver {
public:
    void OnWndChanged(Wnd& wnd, WndChange what) override {
        if (&wnd != bank || what != WndChange::Paint)
            return;
        if (std::this_thread::get_id() != loopThread)
            offLoop = true;
        RecordingDC dc;
        bank->OnPaint(dc);
        paints.push_back({bank->animating, dc.drawn, bank->GetWindowRgn()});
    }
    struct Paint {
        bool animating;
        std::vector<RecordingDC::Drawn> drawn;
        std::optional<Region> shape;
    };

    CBankGame* bank = nullptr;
    std::thread::id loopThread = std::this_thread::get_id();
    bool offLoop = false;
    std::vector<Paint> paints;
};

class BankGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(view.CreateWnd(nullptr, {0, 0, 800, 600}));
        ASSERT_EQ(bank.InitBankGame(&view), 1);
        recorder.bank = &bank;
    }
    void TearDown() override {
        EXPECT_TRUE(loop.RunUntil([this] { return bank.staticCountProcess == 0; }, 10s));
        Wnd::SetObserver(nullptr);
        EXPECT_FALSE(recorder.offLoop) << "every repaint asked for on the loop's thread";
    }
    platform::MessageLoop loop;
    Wnd view;
    CBankGame bank;
    PaintRecorder recorder;
};

TEST_F(BankGameTest, BarrelIsShownAtOnceWithTheAmountCentredOnIt) {
    EXPECT_TRUE(bank.IsWindowVisible());
    EXPECT_EQ(bank.GetWindowRect(), (Rect{0, 0, 60, 49}));
    EXPECT_EQ(bank.GetWindowRgn(), Shape(1000));
    EXPECT_EQ(bank.GetMoney(), 0);
    EXPECT_EQ(bank.moneyLabel.GetText(), "0р.");
    const Rect text = bank.moneyLabel.GetTextRect();
    EXPECT_EQ(text.top, 19);
    EXPECT_LE(std::abs(text.left + text.right - 60), 1) << "centred on x = 30";
    EXPECT_GT(text.Width(), 0);

    RecordingDC dc;
    bank.OnPaint(dc);
    ASSERT_EQ(dc.drawn.size(), 2u) << "the barrel, then the amount";
    EXPECT_EQ(dc.drawn[0].area, (Rect{0, 0, 60, 49}));
    EXPECT_EQ(dc.drawn[1].text, "0р.");
    EXPECT_EQ(dc.drawn[1].color, platform::RGB(255, 255, 255));
    EXPECT_EQ(dc.drawn[1].font, (platform::Font{"Arial", 16, 600}));
}

TEST_F(BankGameTest, AmountIsWrittenInRoubles) {
    bank.SetMoney(120, nullptr, 0);
    EXPECT_EQ(bank.GetMoney(), 120);
    EXPECT_EQ(bank.moneyLabel.GetText(), "120р.");
    bank.SetMoney(-30);
    EXPECT_EQ(bank.moneyLabel.GetText(), "-30р.");
    const Rect text = bank.moneyLabel.GetTextRect();
    EXPECT_LE(std::abs(text.left + text.right - 60), 1) << "re-centred";
    RecordingDC dc;
    bank.OnPaint(dc);
    EXPECT_EQ(dc.Texts(), (std::vector<std::string>{"-30р."}));
}

TEST_F(BankGameTest, BlinkShowsTheGlitterAloneThenTheBarrelAgain) {
    Wnd::SetObserver(&recorder);
    bank.BankGameAnim();
    EXPECT_EQ(bank.staticCountProcess, 1) << "counted from the call on";
    ASSERT_TRUE(loop.RunUntil([this] { return bank.staticCountProcess == 0; }, 10s));
    Wnd::SetObserver(nullptr);

    ASSERT_EQ(recorder.paints.size(), 2u);
    const auto& during = recorder.paints[0];
    EXPECT_TRUE(during.animating);
    EXPECT_EQ(during.shape, Shape(1001));
    ASSERT_EQ(during.drawn.size(), 1u) << "no barrel and no amount under the glitter";
    EXPECT_TRUE(during.drawn[0].text.empty());
    EXPECT_EQ(during.drawn[0].area, (Rect{0, 0, 60, 49}));
    const auto& after = recorder.paints[1];
    EXPECT_FALSE(after.animating);
    EXPECT_EQ(after.shape, Shape(1000));
    ASSERT_EQ(after.drawn.size(), 2u);
    EXPECT_EQ(after.drawn[1].text, "0р.");
    EXPECT_FALSE(bank.animating);
    EXPECT_EQ(bank.GetWindowRgn(), Shape(1000));
}

TEST_F(BankGameTest, BlinkUnderTheStopChangesNothing) {
    bank.staticStopProcess = true;
    const unsigned paints = bank.GetInvalidateCount();
    Wnd::SetObserver(&recorder);
    bank.BankGameAnim();
    ASSERT_TRUE(loop.RunUntil([this] { return bank.staticCountProcess == 0; }, 10s));
    Wnd::SetObserver(nullptr);
    EXPECT_EQ(bank.GetInvalidateCount(), paints);
    EXPECT_TRUE(recorder.paints.empty());
    EXPECT_FALSE(bank.animating);
    EXPECT_EQ(bank.GetWindowRgn(), Shape(1000));
}

TEST_F(BankGameTest, OverlappingBlinksEachEndWithTheBarrel) {
    bank.BankGameAnim();
    bank.BankGameAnim();
    bank.BankGameAnim();
    EXPECT_EQ(bank.staticCountProcess, 3);
    ASSERT_TRUE(loop.RunUntil([this] { return bank.staticCountProcess == 0; }, 10s));
    EXPECT_FALSE(bank.animating);
    EXPECT_EQ(bank.GetWindowRgn(), Shape(1000));
    RecordingDC dc;
    bank.OnPaint(dc);
    EXPECT_EQ(dc.Texts(), (std::vector<std::string>{"0р."}));
}

// A bank destroyed in the middle of its blink takes the blink with it: the loop's turn that
// would have ended it finds nothing to resume.
TEST_F(BankGameTest, DestroyingTheBankMidBlinkDropsTheBlink) {
    const TestPace pace;
    auto other = std::make_unique<CBankGame>();
    other->InitBankGame(&view);
    recorder.bank = other.get();
    Wnd::SetObserver(&recorder);
    other->BankGameAnim();
    ASSERT_EQ(recorder.paints.size(), 1u) << "the glitter is up at once";
    EXPECT_TRUE(recorder.paints[0].animating);
    other.reset();
    Wnd::SetObserver(nullptr);
    recorder.bank = &bank;
    EXPECT_GT(loop.ProcessPending(), 0) << "the dropped blink's turn came";
}

} // namespace
