// SPDX-License-Identifier: GPL-3.0-or-later
// The settings sheet as the model keeps it: the messages each control sends, the setters that
// restore the settings without a word, the enabling rules and the active page. These run in
// the build without a display too, where the sheet has no window.
#include "tarvel/dialogs/Adjustment.h"

#include "tests/tarvel/dialogs/SettingsRecorder.h"

#include <gtest/gtest.h>

using Message = SettingsRecorder::Message;
using Page = CPagePublicSetting;
using View = CPageView;

namespace {

class AdjustmentTest : public ::testing::Test {
protected:
    void Create(bool network = false) {
        sheet.pagePublicSetting.networkMode = network;
        ASSERT_TRUE(sheet.Create());
    }
    static Message M(int id, long value) { return {static_cast<platform::WPARAM>(id), value}; }

    SettingsRecorder main;
    CAdjustment sheet{"", &main};
    Page& general = sheet.pagePublicSetting;
    View& look = sheet.pageView;
};

constexpr int kBoxes[] = {Page::IDC_CHECK_REQUESTNAME, Page::IDC_CHECK_CHAT,
                          Page::IDC_CHECK_ANIM,        Page::IDC_CHECK_OPENCARDS,
                          Page::IDC_CHECK_SOUND,       Page::IDC_CHECK_DIFFICULTGAME};
constexpr int kRadios[] = {Page::IDC_RADIO_MONEY100, Page::IDC_RADIO_MONEY200,
                           Page::IDC_RADIO_MONEY300};
constexpr int kPictureButtons[] = {View::IDC_SETSHIRTIMAGE, View::IDC_SETTABLEIMAGE,
                                   View::IDC_SETBRUSHVIEW};

TEST_F(AdjustmentTest, StartsHiddenOnTheGeneralPageWithItsControlsInitialisedAndSilent) {
    Create();
    EXPECT_FALSE(sheet.Create()) << "once";
    EXPECT_FALSE(sheet.IsWindowVisible());
    EXPECT_EQ(sheet.GetActiveIndex(), 0);
    EXPECT_EQ(sheet.activePage, 0);
    EXPECT_EQ(general.GetSliderPos(), 750);
    for (int id : kBoxes) {
        EXPECT_FALSE(general.IsChecked(id)) << id;
        EXPECT_EQ(general.IsEnabled(id), id != Page::IDC_CHECK_CHAT) << id;
    }
    for (int id : kRadios)
        EXPECT_TRUE(!general.IsChecked(id) && general.IsEnabled(id)) << id;
    EXPECT_TRUE(general.IsEnabled(Page::IDC_SLIDER_RATE));

    EXPECT_EQ(look.shirtList.entries,
              (std::vector<std::string>{"Рубашка №1", "Рубашка №2", "Рубашка №3", "Рубашка №4",
                                        "Рубашка №5", "Рубашка №6", "Картинка"}));
    EXPECT_EQ(look.tableList.entries,
              (std::vector<std::string>{"Без стола", "Стол №1", "Стол №2", "Стол №3", "Стол №4",
                                        "Стол №5", "Картинка"}));
    EXPECT_EQ(look.backgroundList.entries,
              (std::vector<std::string>{"Фон №1", "Фон №2", "Фон №3", "Фон №4", "Фон №5", "Фон №6",
                                        "Фон №7"}));
    EXPECT_EQ(look.shirtList.curSel, 0);
    EXPECT_EQ(look.tableList.curSel, 1);
    EXPECT_EQ(look.backgroundList.curSel, 0);
    for (int id : kPictureButtons)
        EXPECT_TRUE(look.IsEnabled(id)) << "enabled before the first selection: " << id;
    EXPECT_EQ(look.mainWnd, &main);
    EXPECT_TRUE(main.messages.empty());
}

TEST_F(AdjustmentTest, EachEnabledCheckBoxSendsItsNewStateOnEveryClick) {
    for (bool network : {false, true}) {
        SettingsRecorder other;
        CAdjustment sheet("", &other);
        sheet.pagePublicSetting.networkMode = network;
        sheet.Create();
        Page& page = sheet.pagePublicSetting;
        for (int id : kBoxes) {
            page.Click(id);
            page.Click(id);
            const auto expected = page.IsEnabled(id) ? std::vector<Message>{M(id, 1), M(id, 0)}
                                                     : std::vector<Message>{};
            EXPECT_EQ(other.Take(), expected) << id << (network ? " network" : "");
            EXPECT_FALSE(page.IsChecked(id)) << id;
        }
    }
}

TEST_F(AdjustmentTest, NetworkModeDisablesTempoOpenCardsAndDifficultyButNotChat) {
    Create(true);
    EXPECT_FALSE(general.IsEnabled(Page::IDC_SLIDER_RATE));
    EXPECT_FALSE(general.IsEnabled(Page::IDC_CHECK_OPENCARDS));
    EXPECT_FALSE(general.IsEnabled(Page::IDC_CHECK_DIFFICULTGAME));
    EXPECT_TRUE(general.IsEnabled(Page::IDC_CHECK_CHAT));
    general.Scroll(0);
    EXPECT_EQ(general.GetSliderPos(), 750);
    EXPECT_TRUE(main.messages.empty()) << "a disabled slider does not scroll";
}

TEST_F(AdjustmentTest, ARadioButtonSendsOneForItselfAloneAndClearsTheOthers) {
    Create();
    general.SetCheckRadioMoney(100);
    general.Click(Page::IDC_RADIO_MONEY300);
    EXPECT_EQ(main.Take(), std::vector<Message>{M(Page::IDC_RADIO_MONEY300, 1)});
    EXPECT_FALSE(general.IsChecked(Page::IDC_RADIO_MONEY100));
    EXPECT_FALSE(general.IsChecked(Page::IDC_RADIO_MONEY200));
    EXPECT_TRUE(general.IsChecked(Page::IDC_RADIO_MONEY300));
    general.Click(Page::IDC_RADIO_MONEY300);
    EXPECT_EQ(main.Take(), std::vector<Message>{M(Page::IDC_RADIO_MONEY300, 1)})
        << "a click on the checked one is still a click";

    general.DisabledSetting(true);
    for (int id : kRadios) {
        EXPECT_FALSE(general.IsEnabled(id));
        general.Click(id);
    }
    EXPECT_TRUE(main.messages.empty());
    EXPECT_TRUE(general.IsChecked(Page::IDC_RADIO_MONEY300));
    general.DisabledSetting(false);
    for (int id : kRadios)
        EXPECT_TRUE(general.IsEnabled(id));
}

TEST_F(AdjustmentTest, SettersRestoreTheControlsAndSendNothing) {
    Create();
    const std::pair<Page::CheckButtons, int> boxes[] = {
        {Page::CheckAnim, Page::IDC_CHECK_ANIM},
        {Page::CheckOpencards, Page::IDC_CHECK_OPENCARDS},
        {Page::CheckSound, Page::IDC_CHECK_SOUND},
        {Page::CheckRequestname, Page::IDC_CHECK_REQUESTNAME},
        {Page::CheckDifficultgame, Page::IDC_CHECK_DIFFICULTGAME},
        {Page::CheckChat, Page::IDC_CHECK_CHAT},
    };
    for (auto [b, id] : boxes) {
        general.SetCheckButtons(b);
        int checked = 0;
        for (int box : kBoxes)
            checked += general.IsChecked(box);
        EXPECT_TRUE(general.IsChecked(id)) << b;
        EXPECT_EQ(checked, b) << "never unchecks another box: " << b;
    }
    EXPECT_FALSE(general.IsEnabled(Page::IDC_CHECK_CHAT)) << "checked while disabled";
    general.Click(Page::IDC_CHECK_CHAT);
    EXPECT_TRUE(general.IsChecked(Page::IDC_CHECK_CHAT));
    general.SetCheckButtons(static_cast<Page::CheckButtons>(0));
    general.SetCheckButtons(static_cast<Page::CheckButtons>(7));

    general.SetCheckRadioMoney(200);
    EXPECT_TRUE(general.IsChecked(Page::IDC_RADIO_MONEY200));
    for (int money : {150, 0, -100, 400}) {
        general.SetCheckRadioMoney(money);
        EXPECT_TRUE(general.IsChecked(Page::IDC_RADIO_MONEY200)) << money;
    }
    general.SetCheckRadioMoney(300);
    EXPECT_FALSE(general.IsChecked(Page::IDC_RADIO_MONEY200));
    EXPECT_TRUE(general.IsChecked(Page::IDC_RADIO_MONEY300));

    for (auto [position, kept] : {std::pair{1500 - 500, 1000}, {-5, 0}, {2000, 1500}}) {
        general.SetSliderRate(position);
        EXPECT_EQ(general.GetSliderPos(), kept) << position;
    }
    EXPECT_TRUE(main.messages.empty());
}

TEST_F(AdjustmentTest, TheSliderSendsFifteenHundredLessItsPosition) {
    Create();
    for (auto [position, value] : {std::pair{1500, 0}, {0, 1500}, {215, 1285}, {3000, 0}}) {
        general.Scroll(position);
        EXPECT_EQ(main.Take(), std::vector<Message>{M(Page::IDC_SLIDER_RATE, value)}) << position;
    }
}

TEST_F(AdjustmentTest, SelectingAListEntrySendsItAndTheLastOneEnablesItsButton) {
    Create();
    look.SetTable(6);
    EXPECT_EQ(main.Take(), std::vector<Message>{M(View::IDC_LIST_TABLES, 7)});
    EXPECT_TRUE(look.IsEnabled(View::IDC_SETTABLEIMAGE));
    look.SetTable(0);
    EXPECT_EQ(main.Take(), std::vector<Message>{M(View::IDC_LIST_TABLES, 1)});
    EXPECT_FALSE(look.IsEnabled(View::IDC_SETTABLEIMAGE));
    EXPECT_EQ(look.tableList.curSel, 0);

    look.SetShirt(2);
    look.SetBG(6);
    look.Select(View::IDC_LIST_SHIRTS, 6);
    EXPECT_EQ(main.Take(),
              (std::vector<Message>{M(View::IDC_LIST_SHIRTS, 3), M(View::IDC_LIST_BG, 7),
                                    M(View::IDC_LIST_SHIRTS, 7)}));
    EXPECT_TRUE(look.IsEnabled(View::IDC_SETSHIRTIMAGE));
    EXPECT_TRUE(look.IsEnabled(View::IDC_SETBRUSHVIEW));
    EXPECT_FALSE(look.IsEnabled(View::IDC_SETTABLEIMAGE)) << "each list its own button";

    for (int index : {-1, 7, 100}) {
        look.SetShirt(index);
        look.SetTable(index);
        look.SetBG(index);
    }
    EXPECT_TRUE(main.messages.empty()) << "an index outside a list selects and sends nothing";
    EXPECT_EQ(look.shirtList.curSel, 6);
    EXPECT_EQ(look.tableList.curSel, 0);
    EXPECT_EQ(look.backgroundList.curSel, 6);
}

TEST_F(AdjustmentTest, OnlyTheFocusedListIsFramed) {
    Create();
    look.Focus(View::IDC_LIST_TABLES);
    EXPECT_TRUE(look.tableList.framed);
    EXPECT_FALSE(look.shirtList.framed || look.backgroundList.framed);
    look.Focus(View::IDC_LIST_BG);
    EXPECT_TRUE(look.backgroundList.framed);
    EXPECT_FALSE(look.shirtList.framed || look.tableList.framed);
    EXPECT_TRUE(main.messages.empty());
}

TEST_F(AdjustmentTest, ClosingHidesTheSheetAndKeepsTheActivePage) {
    Create();
    sheet.ShowWindow(true);
    EXPECT_TRUE(sheet.IsWindowVisible());
    EXPECT_TRUE(sheet.SetActivePage(1));
    EXPECT_FALSE(sheet.SetActivePage(2));
    EXPECT_FALSE(sheet.SetActivePage(-1));
    EXPECT_EQ(sheet.activePage, 0) << "kept only on closing";
    sheet.OnClose();
    EXPECT_FALSE(sheet.IsWindowVisible());
    EXPECT_EQ(sheet.activePage, 1);
    EXPECT_TRUE(sheet.IsCreated());
    sheet.ShowWindow(true);
    EXPECT_EQ(sheet.GetActiveIndex(), 1) << "reopens where it was closed";
}

TEST_F(AdjustmentTest, WithoutADisplayThePictureButtonsChooseNothing) {
    Create();
    look.SetTable(6);
    main.Take();
    for (int id : kPictureButtons)
        look.Click(id);
    EXPECT_TRUE(main.messages.empty());
    EXPECT_TRUE(look.tableImagePath.empty() && look.shirtImagePath.empty() &&
                look.brushPath.empty());
}

TEST(AdjustmentWithoutMainWindowTest, SendsNothingAndStillKeepsItsState) {
    CAdjustment sheet("", nullptr);
    ASSERT_TRUE(sheet.Create());
    sheet.pagePublicSetting.Click(CPagePublicSetting::IDC_CHECK_SOUND);
    sheet.pagePublicSetting.Scroll(100);
    sheet.pageView.SetTable(6);
    EXPECT_TRUE(sheet.pagePublicSetting.IsChecked(CPagePublicSetting::IDC_CHECK_SOUND));
    EXPECT_EQ(sheet.pagePublicSetting.GetSliderPos(), 100);
    EXPECT_TRUE(sheet.pageView.IsEnabled(CPageView::IDC_SETTABLEIMAGE));
}

} // namespace
