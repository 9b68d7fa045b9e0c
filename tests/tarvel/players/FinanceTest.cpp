// SPDX-License-Identifier: GPL-3.0-or-later
// The money displays in the model: which stack each amount shows, the bank's amount and its
// blink.
#include "tarvel/dialogs/Utilities.h"
#include "tarvel/players/BankGame.h"
#include "tarvel/players/BankPlayer.h"
#include "tests/tarvel/players/MoneyTesting.h"
#include "tests/tarvel/players/RecordingDC.h"

#include <chrono>
#include <climits>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <optional>
#include <ostream>
#include <thread>
#include <vector>

using namespace std::chrono_literals;
using platform::Rect;
using platform::Region;
using platform::Wnd;
using platform::WndChange;

namespace {

// The money-stack table as the game has it: every multiple of 10 in a range shows the
// range's picture through the range's shape.
struct StackRange {
    int lowest;
    int highest;
    unsigned picture;
    unsigned shape;
};

void PrintTo(const StackRange& r, std::ostream* os) {
    *os << r.lowest << ".." << r.highest;
}

const StackRange kStackRanges[] = {
    {10, 10, 1015, 1028},     {20, 20, 3020, 5020},     {30, 30, 1016, 1029},
    {40, 40, 3040, 5040},     {50, 50, 1017, 1030},     {60, 60, 3060, 5060},
    {70, 70, 1018, 1031},     {80, 80, 3080, 5080},     {90, 90, 1019, 1039},
    {100, 100, 3100, 5100},   {110, 110, 1040, 1041},   {120, 120, 1020, 1032},
    {130, 130, 1042, 1048},   {140, 140, 3140, 5140},   {150, 150, 1043, 1049},
    {160, 160, 1021, 1033},   {170, 170, 1044, 1050},   {180, 180, 3180, 5180},
    {190, 190, 1045, 1051},   {200, 200, 1022, 1034},   {210, 210, 1046, 1052},
    {220, 220, 3220, 5220},   {230, 240, 1023, 1035},   {250, 260, 3260, 5260},
    {270, 280, 1024, 1036},   {290, 300, 3300, 5300},   {310, 320, 1025, 1037},
    {330, 340, 3340, 5340},   {350, 360, 1026, 1038},   {370, 390, 3380, 5380},
    {400, 400, 1055, 1054},   {410, 420, 3420, 5420},   {430, 460, 3460, 5460},
    {470, 500, 3500, 5500},   {510, 540, 3540, 5540},   {550, 580, 3580, 5580},
    {590, 620, 3620, 5620},   {630, 660, 3660, 5660},   {670, 700, 3700, 5700},
    {710, 740, 3740, 5740},   {750, 790, 3780, 5780},   {800, 800, 1047, 1053},
    {810, 820, 3820, 5820},   {830, 860, 3860, 5860},   {870, 900, 3900, 5900},
    {910, 940, 3940, 5940},   {950, 980, 3980, 5980},   {990, 1020, 4020, 6020},
    {1030, 1060, 4060, 6060}, {1070, 1130, 4100, 6100}, {1140, 1190, 4140, 6140},
    {1200, 1200, 4200, 6200},
};

class StackRangeTest : public testing::TestWithParam<StackRange> {};

TEST_P(StackRangeTest, EveryAmountOfTheRangeShowsItsPictureAndShape) {
    const StackRange& r = GetParam();
    for (int money = r.lowest; money <= r.highest; money += 10) {
        const MoneyStackArt art = CBankPlayer::ArtFor(money);
        EXPECT_EQ(art.picture, r.picture) << money;
        EXPECT_EQ(art.shape, r.shape) << money;
    }
}

INSTANTIATE_TEST_SUITE_P(Ranges, StackRangeTest, testing::ValuesIn(kStackRanges),
                         [](const testing::TestParamInfo<StackRange>& info) {
                             return std::to_string(info.param.lowest) + "to" +
                                    std::to_string(info.param.highest);
                         });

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

// What the bank's paint draws at each repaint the bank asks for, painted as it asks, on
// the thread that asks.
class PaintRecorder : public platform::WndObserver {
public:
    void OnWndChanged(Wnd& wnd, WndChange what) override {
        if (&wnd != bank || what != WndChange::Paint)
            return;
        RecordingDC dc;
        bank->OnPaint(dc);
        std::lock_guard lock(mutex);
        paints.push_back({bank->animating, dc.drawn, bank->GetWindowRgn()});
    }
    struct Paint {
        bool animating;
        std::vector<RecordingDC::Drawn> drawn;
        std::optional<Region> shape;
    };

    CBankGame* bank = nullptr;
    std::mutex mutex;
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
        EXPECT_TRUE(WaitFor([] { return CFinance::staticCountProcess == 0; }));
        Wnd::SetObserver(nullptr);
        CFinance::staticStopProcess = false;
    }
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
    EXPECT_EQ(CFinance::staticCountProcess, 1) << "counted from the call on";
    ASSERT_TRUE(WaitFor([] { return CFinance::staticCountProcess == 0; }));
    Wnd::SetObserver(nullptr);

    std::lock_guard lock(recorder.mutex);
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
    CFinance::staticStopProcess = true;
    const unsigned paints = bank.GetInvalidateCount();
    Wnd::SetObserver(&recorder);
    bank.BankGameAnim();
    ASSERT_TRUE(WaitFor([] { return CFinance::staticCountProcess == 0; }));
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
    EXPECT_EQ(CFinance::staticCountProcess, 3);
    ASSERT_TRUE(WaitFor([] { return CFinance::staticCountProcess == 0; }));
    EXPECT_FALSE(bank.animating);
    EXPECT_EQ(bank.GetWindowRgn(), Shape(1000));
    RecordingDC dc;
    bank.OnPaint(dc);
    EXPECT_EQ(dc.Texts(), (std::vector<std::string>{"0р."}));
}

TEST_F(BankGameTest, DestroyingTheBankWaitsForItsBlink) {
    {
        CBankGame other;
        other.InitBankGame(&view);
        other.BankGameAnim();
    }
    EXPECT_EQ(CFinance::staticCountProcess, 0);
}

} // namespace
