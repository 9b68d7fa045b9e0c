// SPDX-License-Identifier: GPL-3.0-or-later
// The table as a whole in the model: what its set-up builds, the message window, the names
// history, the sound switches and the help that is missing.
#include "tarvel/table/Decoration.h"

#include <gtest/gtest.h>

namespace {

class DecorationTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(view.CreateWnd(nullptr, {0, 0, 800, 600})); }
    void TearDown() override { CDecoration::helpFileName = "Velkor.html"; }

    void Init(int players, bool network) {
        table.numberPlayers = players;
        table.InitDecoration(&view, network);
    }

    platform::Wnd view;
    CDecoration table;
};

TEST_F(DecorationTest, StartsAsDescribed) {
    EXPECT_EQ(table.numberPlayers, 0);
    EXPECT_EQ(table.numberBG, 1);
    EXPECT_EQ(table.numberTable, 2);
    EXPECT_EQ(table.numberShirt, 1);
    EXPECT_EQ(table.amountMoney, 0);
    EXPECT_EQ(table.rateGame, 500);
    EXPECT_FALSE(table.difficultGame || table.requestName || table.sound || table.chatVisible);
    EXPECT_EQ(table.sheet, nullptr);
    EXPECT_EQ(table.messageWindow, nullptr);
    EXPECT_EQ(table.GetView(), nullptr);
    EXPECT_EQ(table.pack.GetNumberCardsInPack(), 0);
    EXPECT_EQ(table.backgroundBrush.kind, platform::Brush::Kind::Null);
}

TEST_F(DecorationTest, InitBuildsTheWindowsOnTheView) {
    for (const bool network : {false, true}) {
        for (const int players : {2, 3, 4}) {
            SCOPED_TRACE(testing::Message() << players << " players, network " << network);
            platform::Wnd v;
            ASSERT_TRUE(v.CreateWnd(nullptr, {0, 0, 800, 600}));
            CDecoration t;
            t.numberPlayers = players;
            t.InitDecoration(&v, network);
            EXPECT_EQ(t.GetView(), &v);
            for (int s = 1; s <= 4; ++s)
                EXPECT_EQ(t.Player(s).moneyStack->IsWindowVisible(), s <= players) << s;
            EXPECT_EQ(t.coin.GetParent(), &v);
            EXPECT_FALSE(t.coin.IsWindowVisible());
            EXPECT_EQ(t.pack.GetNumberCardsInPack(), 36);
            EXPECT_EQ(t.pack.GetCard(0)->GetParent(), &v);
            EXPECT_EQ(t.nameDlg.namesLocked, network ? 1 : 0);
            EXPECT_EQ(t.nameDlg.GetParent(), &v);
            ASSERT_NE(t.sheet, nullptr);
            EXPECT_TRUE(t.sheet->IsCreated());
            EXPECT_FALSE(t.sheet->IsWindowVisible());
            EXPECT_EQ(t.sheet->GetActiveIndex(), 0) << "page 1 first, then page 0";
            EXPECT_EQ(t.sheet->pagePublicSetting.networkMode, network);
            EXPECT_EQ(t.sheet->GetMainWnd(), &v);
            EXPECT_EQ(t.bank.GetParent(), &v);
            EXPECT_TRUE(t.bank.IsWindowVisible());
            ASSERT_NE(t.messageWindow, nullptr);
            EXPECT_EQ(t.messageWindow->parent, &v);
            EXPECT_EQ(t.backgroundBrush.kind, platform::Brush::Kind::Pattern);
        }
    }
}

TEST_F(DecorationTest, MessageLineIsLargeWhiteAndShaded) {
    Init(4, false);
    table.messageLine.SetPos(400, 280, 1);
    const unsigned before = view.GetInvalidateCount();
    table.messageLine.SetText("Ваш ход!");
    EXPECT_GT(view.GetInvalidateCount(), before) << "bound to the view";
    EXPECT_EQ(table.messageLine.GetColorText(), platform::RGB(255, 255, 255));
    const platform::Rect r = table.messageLine.GetTextRect();
    EXPECT_EQ(r.Height(), 20);
    EXPECT_EQ(r.left + r.Width() / 2, 400) << "centred on its anchor";
}

TEST_F(DecorationTest, ASecondInitOrNoViewBuildsNothing) {
    CDecoration t;
    t.numberPlayers = 4;
    t.InitDecoration(nullptr, false);
    EXPECT_EQ(t.pack.GetNumberCardsInPack(), 0);
    EXPECT_EQ(t.messageWindow, nullptr);

    Init(4, false);
    CAdjustment* sheet = table.sheet.get();
    CMessageBox* box = table.messageWindow.get();
    platform::Wnd other;
    ASSERT_TRUE(other.CreateWnd(nullptr, {0, 0, 640, 480}));
    table.InitDecoration(&other, true);
    EXPECT_EQ(table.GetView(), &view);
    EXPECT_EQ(table.sheet.get(), sheet);
    EXPECT_EQ(table.messageWindow.get(), box);
    EXPECT_EQ(table.nameDlg.namesLocked, 0);
}

// Without a display nobody answers: a box with one button is taken as read, the others as
// cancelled.
TEST_F(DecorationTest, MessageWindowTakesTextAndStyle) {
    EXPECT_EQ(table.MessageWnd("Вы отключились от сети!", 4), 0) << "no message window yet";
    table.EndMessageWnd();
    Init(4, false);
    struct Case {
        int style, answer;
    };
    for (const Case& c : {Case{4, 1}, Case{8, 2}, Case{16, 2}}) {
        EXPECT_EQ(table.MessageWnd("Начать новую партию?\nДанная партия будет прервана!", c.style),
                  c.answer);
        table.EndMessageWnd();
    }
    // Closed, the window answers every message with 0.
    table.CloseMessages();
    for (const int style : {4, 8, 16})
        EXPECT_EQ(table.MessageWnd("Сдать карты заново!", style), 0) << style;
}

TEST_F(DecorationTest, RedealIsAnnouncedInTheMessageWindow) {
    Init(4, false);
    const char* names[] = {"Аня", "Борис", "Вика", "Гена"};
    for (int s = 1; s <= 4; ++s)
        table.Player(s).SetName(names[s - 1]);
    for (int k = 0; k < 36; ++k) {
        CCard* card = table.pack.GetCard(k);
        card->state = CCard::kInHand;
        card->owner = card->rank == 9 ? 3 : k % 4 + 1;
    }
    EXPECT_TRUE(table.Check4Nine4Tuz());
    EXPECT_EQ(table.DealMessage(), "У игрока Вика выпало 4 туза!\nСдать карты заново!");
}

// What the box says is the display's to show; here the help is found missing, and its box
// waits for nobody.
TEST_F(DecorationTest, MissingHelpIsReported) {
    Init(4, false);
    CDecoration::helpFileName = "НетТакойСправки.html";
    EXPECT_EQ(CDecoration::FindHelpFile(), "");
    table.HelpApp();
}

TEST_F(DecorationTest, SoundSwitchesCardsAndCoinButNotTheSetting) {
    for (const bool on : {false, true, false}) {
        table.SetSound(on);
        EXPECT_EQ(table.pack.animations.staticSound, on);
        EXPECT_EQ(table.coin.staticSound, on);
        EXPECT_FALSE(table.sound);
    }
}

TEST_F(DecorationTest, NamesDialogClosedWithoutOkChangesNothing) {
    Init(3, false);
    table.Player(1).SetName("Кирилл");
    table.Player(2).SetName("Яна");
    table.nameDlg.userNames[1] = "Пётр";
    table.SetPlayersName();
    EXPECT_EQ(table.Player(1).GetName(), "Кирилл");
    EXPECT_EQ(table.nameDlg.userNames[0], "Кирилл") << "filled from seat 1";
    EXPECT_EQ(table.nameDlg.leftName, "Яна");
    EXPECT_EQ(table.nameDlg.userNames[1], "Пётр");
    EXPECT_EQ(table.nameDlg.numberName, 3);
}

TEST_F(DecorationTest, NameHistoryPutsTheNewAndTheOldNameFirst) {
    using History = std::array<std::string, CNameDlg::kNames>;
    struct Case {
        const char* what;
        History after; // [0]: the name confirmed; the rest as before the dialog
        const char* oldName;
        History expected;
    };
    const Case cases[] = {
        {"plain", {"Яна", "Пётр", "Оля"}, "Кирилл", {"Яна", "Кирилл", "Пётр", "Оля"}},
        {"the new name was in the history",
         {"Оля", "Пётр", "Оля", "Ваня"},
         "Кирилл",
         {"Оля", "Кирилл", "Пётр", "Ваня"}},
        {"gaps are closed",
         {"Яна", "", "Пётр", "", "Оля"},
         "Кирилл",
         {"Яна", "Кирилл", "Пётр", "Оля"}},
        {"full: the oldest entry drops out",
         {"Яна", "a1", "a2", "a3", "a4", "a5", "a6", "a7", "a8", "a9", "a10"},
         "Кирилл",
         {"Яна", "Кирилл", "a1", "a2", "a3", "a4", "a5", "a6", "a7", "a8", "a9"}},
        {"empty history", {"Яна"}, "Товарищч", {"Яна", "Товарищч"}},
    };
    for (const Case& c : cases) {
        History names = c.after;
        CDecoration::RebuildNameHistory(names, c.oldName);
        EXPECT_EQ(names, c.expected) << c.what;
    }
}

} // namespace
