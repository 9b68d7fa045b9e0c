// SPDX-License-Identifier: GPL-3.0-or-later
// The table's settings over the settings kept in memory: the first start, a write and a read
// of every value, what stored values out of range give, the name history, and every change
// the sheet reports.
#include "platform/core/Desktop.h"
#include "platform/headless/MemoryRegistryKey.h"
#include "tarvel/resources/ResourceIds.h"
#include "tarvel/resources/Resources.h"
#include "tests/tarvel/table/SettingsTable.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

using platform::RegistryValue;
using Page = CPagePublicSetting;
using View = CPageView;

namespace {

constexpr int kAnyValue = 0;

class DecorationSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The default pictures are looked for in the current folder: an empty one.
        std::string folder = (std::filesystem::temp_directory_path() / "settingsXXXXXX").string();
        ASSERT_NE(mkdtemp(folder.data()), nullptr);
        emptyFolder = folder;
        std::filesystem::current_path(emptyFolder);
    }
    void TearDown() override {
        std::filesystem::current_path(savedFolder);
        std::filesystem::remove_all(emptyFolder);
    }

    // A key of its own for each test and name, empty at first.
    static std::unique_ptr<platform::RegistryKey> Key(const std::string& name = "") {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        return platform::MemoryRegistryKey::Open(std::string("Software\\Velkor.0\\") +
                                                 test->name() + name);
    }

    const std::filesystem::path savedFolder = std::filesystem::current_path();
    std::filesystem::path emptyFolder;
};

TEST_F(DecorationSettingsTest, FirstStartGivesEveryDefault) {
    SettingsTable view;
    CDecoration& t = view.table;
    t.SetSound(false);
    auto key = Key();
    t.ReadSettingFromReg(key.get());

    EXPECT_EQ(TableSettings::Of(t), TableSettings::FirstStart());
    EXPECT_EQ(t.Player(1).GetName(), "Товарищч");
    // Entry 1 is the user's current name; the history itself is empty.
    EXPECT_EQ(t.nameDlg.userNames[0], "Товарищч");
    for (std::size_t k = 1; k < t.nameDlg.userNames.size(); ++k)
        EXPECT_EQ(t.nameDlg.userNames[k], "");
    EXPECT_EQ(t.backgroundBrush.pattern.size,
              platform::LoadBitmap(TarvelResources(), kBackgrounds[0]).size);

    // The sheet shows the same, on its first page.
    const Page& general = t.sheet->pagePublicSetting;
    EXPECT_EQ(t.sheet->activePage, 0);
    EXPECT_EQ(t.sheet->GetActiveIndex(), 0);
    for (int id : {Page::IDC_RADIO_MONEY100, Page::IDC_CHECK_ANIM, Page::IDC_CHECK_SOUND,
                   Page::IDC_CHECK_REQUESTNAME, Page::IDC_CHECK_CHAT})
        EXPECT_TRUE(general.IsChecked(id)) << id;
    for (int id : {Page::IDC_RADIO_MONEY200, Page::IDC_RADIO_MONEY300, Page::IDC_CHECK_OPENCARDS,
                   Page::IDC_CHECK_DIFFICULTGAME})
        EXPECT_FALSE(general.IsChecked(id)) << id;
    const View& look = t.sheet->pageView;
    EXPECT_EQ(look.tableList.curSel, 1);
    EXPECT_EQ(look.backgroundList.curSel, 0);
    EXPECT_EQ(look.shirtList.curSel, 0);
    EXPECT_EQ(look.tableImagePath, "1.jpg");
    EXPECT_EQ(look.shirtImagePath, "2.jpg");
    EXPECT_EQ(look.brushPath, "");
    // The lists sent their choices, table first.
    using Received = std::vector<std::pair<platform::WPARAM, platform::LPARAM>>;
    EXPECT_EQ(
        view.received,
        (Received{{View::IDC_LIST_TABLES, 2}, {View::IDC_LIST_BG, 1}, {View::IDC_LIST_SHIRTS, 1}}));
    // "1.jpg" is not in the current folder: no table picture, and the path is kept.
    EXPECT_EQ(t.tableImage.picture, nullptr);
    EXPECT_EQ(t.tableImage.fileName, "1.jpg");
}

TEST_F(DecorationSettingsTest, EveryValueSurvivesAWriteAndARead) {
    auto key = Key();
    {
        SettingsTable view;
        CDecoration& t = view.table;
        t.ReadSettingFromReg(key.get());
        t.sheet->activePage = 1;
        t.OnPublicSetting(Page::IDC_RADIO_MONEY300, 1);
        for (int id : {Page::IDC_CHECK_ANIM, Page::IDC_CHECK_REQUESTNAME, Page::IDC_CHECK_SOUND,
                       Page::IDC_CHECK_CHAT})
            t.OnPublicSetting(static_cast<unsigned>(id), 0);
        t.Player(1).SetName("Александрин");
        t.nameDlg.userNames = {"Александрин", "Ёжик", "Bob"};
        t.OnPublicSetting(View::IDC_LIST_TABLES, 5);
        t.sheet->pageView.tableImagePath = "/картинки/стол.jpg";
        t.OnPublicSetting(View::IDC_LIST_BG, 4);
        t.sheet->pageView.brushPath = "/картинки/фон.bmp";
        t.OnPublicSetting(View::IDC_LIST_SHIRTS, 3);
        t.sheet->pageView.shirtImagePath = "/картинки/рубашка.gif";
        t.WriteSettingToReg(key.get());
    }
    // Numbers and flags are 32-bit numbers, names and paths texts.
    EXPECT_EQ(key->Read("AmountMoney"), RegistryValue(std::uint32_t{300}));
    EXPECT_EQ(key->Read("AnimationCards"), RegistryValue(std::uint32_t{0}));
    EXPECT_EQ(key->Read("ActiveProperty"), RegistryValue(std::uint32_t{1}));
    EXPECT_EQ(key->Read("UserName"), RegistryValue(std::string("Александрин")));
    EXPECT_EQ(key->Read("ShirtImage"), RegistryValue(std::string("/картинки/рубашка.gif")));
    // What the table does not keep.
    EXPECT_EQ(key->Read("RateGame"), std::nullopt);
    EXPECT_EQ(key->Read("DifficultGame"), std::nullopt);

    SettingsTable view;
    CDecoration& t = view.table;
    t.ReadSettingFromReg(key.get());
    TableSettings want = TableSettings::FirstStart();
    want.numberShirt = 3;
    want.shirtId = 39;
    want.numberTable = 5;
    want.numberBG = 4;
    want.amountMoney = 300;
    want.animatedCards = 0;
    want.requestName = want.sound = want.chatVisible = want.cardSound = want.coinSound = false;
    EXPECT_EQ(TableSettings::Of(t), want);
    EXPECT_EQ(t.Player(1).GetName(), "Александрин");
    // Entry 1 was written as player0, which is not read back: it is the name of seat 1.
    EXPECT_EQ(t.nameDlg.userNames[0], "Александрин");
    EXPECT_EQ(t.nameDlg.userNames[1], "Ёжик");
    EXPECT_EQ(t.nameDlg.userNames[2], "Bob");
    EXPECT_EQ(t.sheet->activePage, 1);
    EXPECT_EQ(t.sheet->GetActiveIndex(), 1);
    const Page& general = t.sheet->pagePublicSetting;
    EXPECT_TRUE(general.IsChecked(Page::IDC_RADIO_MONEY300));
    EXPECT_FALSE(general.IsChecked(Page::IDC_RADIO_MONEY100));
    for (int id : {Page::IDC_CHECK_ANIM, Page::IDC_CHECK_SOUND, Page::IDC_CHECK_REQUESTNAME,
                   Page::IDC_CHECK_CHAT})
        EXPECT_FALSE(general.IsChecked(id)) << id;
    const View& look = t.sheet->pageView;
    EXPECT_EQ(look.tableList.curSel, 4);
    EXPECT_EQ(look.backgroundList.curSel, 3);
    EXPECT_EQ(look.shirtList.curSel, 2);
    EXPECT_EQ(look.tableImagePath, "/картинки/стол.jpg");
    EXPECT_EQ(look.brushPath, "/картинки/фон.bmp");
    EXPECT_EQ(look.shirtImagePath, "/картинки/рубашка.gif");
    EXPECT_EQ(t.tableImage.fileName, "/картинки/стол.jpg");
}

TEST_F(DecorationSettingsTest, StoredValuesOutOfRangeGiveTheirDefaults) {
    const std::string twenty = "Абвгдеёжзийклмнопрст";
    struct Case {
        const char* name;
        RegistryValue stored;
        std::function<void(const CDecoration&)> check;
    };
    const Case cases[] = {
        {"AmountMoney", std::uint32_t{150},
         [](const CDecoration& t) {
             EXPECT_EQ(t.amountMoney, 100);
             EXPECT_TRUE(t.sheet->pagePublicSetting.IsChecked(Page::IDC_RADIO_MONEY100));
         }},
        {"AmountMoney", std::uint32_t{200},
         [](const CDecoration& t) {
             EXPECT_EQ(t.amountMoney, 200);
             EXPECT_TRUE(t.sheet->pagePublicSetting.IsChecked(Page::IDC_RADIO_MONEY200));
             EXPECT_FALSE(t.sheet->pagePublicSetting.IsChecked(Page::IDC_RADIO_MONEY100));
         }},
        // A text where a number belongs is no number.
        {"AmountMoney", std::string("300"),
         [](const CDecoration& t) { EXPECT_EQ(t.amountMoney, 100); }},
        {"Sound", std::uint32_t{2},
         [](const CDecoration& t) {
             EXPECT_FALSE(t.sound);
             EXPECT_FALSE(t.pack.animations.staticSound);
             EXPECT_FALSE(t.coin.staticSound);
             EXPECT_FALSE(t.sheet->pagePublicSetting.IsChecked(Page::IDC_CHECK_SOUND));
         }},
        {"AnimationCards", std::uint32_t{0xFFFFFFFF},
         [](const CDecoration& t) {
             EXPECT_FALSE(t.pack.IsShowAinmationCards());
             EXPECT_FALSE(t.sheet->pagePublicSetting.IsChecked(Page::IDC_CHECK_ANIM));
         }},
        {"ChatVisible", std::uint32_t{0},
         [](const CDecoration& t) {
             EXPECT_FALSE(t.chatVisible);
             EXPECT_FALSE(t.sheet->pagePublicSetting.IsChecked(Page::IDC_CHECK_CHAT));
         }},
        {"UserName", twenty,
         [](const CDecoration& t) { EXPECT_EQ(t.Player(1).GetName(), "Товарищч"); }},
        {"UserName", std::string(""),
         [](const CDecoration& t) { EXPECT_EQ(t.Player(1).GetName(), "Товарищч"); }},
        {"UserName", std::string("Абвгдеёжзий"),
         [](const CDecoration& t) { EXPECT_EQ(t.Player(1).GetName(), "Абвгдеёжзий"); }},
        {"UserName", std::string("Абвгдеёжзийк"),
         [](const CDecoration& t) { EXPECT_EQ(t.Player(1).GetName(), "Товарищч"); }},
        {"TableImage", std::string(""),
         [](const CDecoration& t) { EXPECT_EQ(t.sheet->pageView.tableImagePath, "1.jpg"); }},
        {"ShirtImage", std::string(512, 'a'),
         [](const CDecoration& t) { EXPECT_EQ(t.sheet->pageView.shirtImagePath, "2.jpg"); }},
        {"ShirtImage", "/" + std::string(510, 'a'),
         [](const CDecoration& t) { EXPECT_EQ(t.sheet->pageView.shirtImagePath.size(), 511u); }},
        {"NumberTable", std::uint32_t{0},
         [](const CDecoration& t) {
             EXPECT_EQ(t.numberTable, 2);
             EXPECT_EQ(t.sheet->pageView.tableList.curSel, 1);
         }},
        {"NumberTable", std::uint32_t{7},
         [](const CDecoration& t) { EXPECT_EQ(t.numberTable, 7); }},
        {"NumberBG", std::uint32_t{8}, [](const CDecoration& t) { EXPECT_EQ(t.numberBG, 1); }},
        {"NumberShirt", std::uint32_t{0xFFFFFFFF},
         [](const CDecoration& t) {
             EXPECT_EQ(t.numberShirt, 1);
             EXPECT_EQ(t.pack.GetShirt(), 37);
         }},
        {"ActiveProperty", std::uint32_t{2},
         [](const CDecoration& t) {
             EXPECT_EQ(t.sheet->activePage, 0);
             EXPECT_EQ(t.sheet->GetActiveIndex(), 0);
         }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << ", case " << n);
        auto key = Key(std::to_string(n++));
        ASSERT_TRUE(key->Write(c.name, c.stored));
        SettingsTable view;
        view.table.ReadSettingFromReg(key.get());
        c.check(view.table);
    }
}

TEST_F(DecorationSettingsTest, TheHistoryIsReadUpToTheFirstMissingName) {
    const char* longName = "Абвгдеёжзийклмнопрст";
    struct Case {
        std::vector<std::pair<const char*, const char*>> stored;
        std::array<const char*, 6> want; // entries 1 .. 6
    };
    const Case cases[] = {
        {{{"player0", "Я"},
          {"player1", "Аня"},
          {"player2", "Борис"},
          {"player3", "Вика"},
          {"player5", "Гена"}},
         {"Товарищч", "Аня", "Борис", "Вика", "", ""}},
        {{{"player1", "Аня"}, {"player2", ""}, {"player3", "Вика"}},
         {"Товарищч", "Аня", "", "", "", ""}},
        {{{"player1", "Аня"}, {"player2", longName}, {"player3", "Вика"}},
         {"Товарищч", "Аня", "", "", "", ""}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << n);
        auto key = Key(std::to_string(n++));
        for (const auto& [name, text] : c.stored)
            key->Write(name, std::string(text));
        SettingsTable view;
        // Entries after the stop keep what they held.
        view.table.nameDlg.userNames[5] = "старое";
        view.table.ReadSettingFromReg(key.get());
        for (std::size_t k = 0; k < 5; ++k)
            EXPECT_EQ(view.table.nameDlg.userNames[k], c.want[k]) << "entry " << k + 1;
        EXPECT_EQ(view.table.nameDlg.userNames[5], "старое");
    }

    // All ten: entries 2 .. 11.
    auto key = Key("all");
    for (int k = 1; k <= 10; ++k)
        key->Write("player" + std::to_string(k), "Имя" + std::to_string(k));
    SettingsTable view;
    view.table.ReadSettingFromReg(key.get());
    for (std::size_t k = 1; k <= 10; ++k)
        EXPECT_EQ(view.table.nameDlg.userNames[k], "Имя" + std::to_string(k));
}

TEST_F(DecorationSettingsTest, ASessionWithoutTheNamesDialogKeepsTheHistory) {
    auto key = Key();
    key->Write("UserName", std::string("Петя"));
    key->Write("player1", std::string("Аня"));
    key->Write("player2", std::string("Борис"));
    {
        SettingsTable view;
        view.table.ReadSettingFromReg(key.get());
        view.table.WriteSettingToReg(key.get());
    }
    EXPECT_EQ(key->Read("player0"), RegistryValue(std::string("Петя")));
    EXPECT_EQ(key->Read("player1"), RegistryValue(std::string("Аня")));
    EXPECT_EQ(key->Read("player2"), RegistryValue(std::string("Борис")));
    SettingsTable again;
    again.table.ReadSettingFromReg(key.get());
    EXPECT_EQ(again.table.nameDlg.userNames[1], "Аня");
    EXPECT_EQ(again.table.nameDlg.userNames[2], "Борис");
}

TEST_F(DecorationSettingsTest, ANewNameIsWrittenFirstThenTheOlderNames) {
    auto key = Key();
    for (const auto& [name, text] : {std::pair{"player1", "Аня"},
                                     {"player2", "Борис"},
                                     {"player3", "Вика"},
                                     {"player7", "Старый"}})
        key->Write(name, std::string(text));
    SettingsTable view;
    CDecoration& t = view.table;
    t.ReadSettingFromReg(key.get());
    // What the names dialog leaves when the user confirms "Новый" (SetPlayersName).
    const std::string old = t.Player(1).GetName();
    t.nameDlg.userNames[0] = "Новый";
    CDecoration::RebuildNameHistory(t.nameDlg.userNames, old);
    t.Player(1).SetName("Новый");
    t.WriteSettingToReg(key.get());

    EXPECT_EQ(key->Read("UserName"), RegistryValue(std::string("Новый")));
    const char* want[] = {"Новый", "Товарищч", "Аня", "Борис", "Вика"};
    for (std::size_t n = 0; n < std::size(want); ++n)
        EXPECT_EQ(key->Read(("player" + std::to_string(n)).c_str()),
                  RegistryValue(std::string(want[n])))
            << n;
    for (int n = 5; n <= 10; ++n)
        EXPECT_EQ(key->Read(("player" + std::to_string(n)).c_str()), std::nullopt) << n;

    // An empty entry ends the list written.
    t.nameDlg.userNames = {"A", "B", "", "C"};
    t.WriteSettingToReg(key.get());
    EXPECT_EQ(key->Read("player1"), RegistryValue(std::string("B")));
    EXPECT_EQ(key->Read("player2"), std::nullopt);
    EXPECT_EQ(key->Read("player3"), std::nullopt);
}

TEST_F(DecorationSettingsTest, EachSettingChangesWhatItsControlSetsAndNothingElse) {
    using S = TableSettings;
    // What is repainted at once.
    enum Repaint { kNothing, kView, kCards };
    struct Case {
        unsigned id;
        std::int32_t value;
        std::function<void(S&)> change;
        Repaint repaint = kNothing;
    };
    const auto none = [](S&) {};
    const Case cases[] = {
        {View::IDC_LIST_SHIRTS, 4,
         [](S& s) {
             s.numberShirt = 4;
             s.shirtId = 40;
             s.cardsWithPicture = 0;
         },
         kCards},
        {View::IDC_LIST_SHIRTS, 6,
         [](S& s) {
             s.numberShirt = 6;
             s.shirtId = 42;
             s.cardsWithPicture = 0;
         },
         kCards},
        // The back picture cannot be read: no card keeps one, the back bitmap stays.
        {View::IDC_LIST_SHIRTS, 7,
         [](S& s) {
             s.numberShirt = 7;
             s.cardsWithPicture = 0;
         },
         kCards},
        {View::IDC_LIST_SHIRTS, 1000,
         [](S& s) {
             s.numberShirt = 7;
             s.cardsWithPicture = 0;
         },
         kCards},
        {View::IDC_LIST_SHIRTS, 0, none},
        {View::IDC_LIST_SHIRTS, 8, none},
        {View::IDC_LIST_TABLES, 1, [](S& s) { s.numberTable = 1; }, kView},
        {View::IDC_LIST_TABLES, 6, [](S& s) { s.numberTable = 6; }, kView},
        {View::IDC_LIST_TABLES, 7, [](S& s) { s.numberTable = 7; }, kView},
        {View::IDC_LIST_TABLES, 1000, [](S& s) { s.numberTable = 7; }, kView},
        {View::IDC_LIST_TABLES, -1, none},
        {View::IDC_LIST_BG, 3, [](S& s) { s.numberBG = 3; }, kView},
        // The brush file cannot be read: no brush, the window is not filled.
        {View::IDC_LIST_BG, 7,
         [](S& s) {
             s.numberBG = 7;
             s.brush = platform::Brush::Kind::Null;
         },
         kView},
        {View::IDC_LIST_BG, 1000,
         [](S& s) {
             s.numberBG = 7;
             s.brush = platform::Brush::Kind::Null;
         },
         kView},
        {View::IDC_LIST_BG, 8, none},
        {Page::IDC_CHECK_ANIM, 0, [](S& s) { s.animatedCards = 0; }},
        {Page::IDC_CHECK_ANIM, 2, [](S& s) { s.animatedCards = 0; }},
        {Page::IDC_CHECK_OPENCARDS, 1, [](S& s) { s.openCards = 36; }, kCards},
        {Page::IDC_CHECK_SOUND, 0, [](S& s) { s.sound = s.cardSound = s.coinSound = false; }},
        {Page::IDC_SLIDER_RATE, 0, [](S& s) { s.rateGame = 0; }},
        {Page::IDC_SLIDER_RATE, 1500, [](S& s) { s.rateGame = 1500; }},
        {Page::IDC_SLIDER_RATE, -5, [](S& s) { s.rateGame = 0; }},
        {Page::IDC_SLIDER_RATE, 2000, [](S& s) { s.rateGame = 1500; }},
        {Page::IDC_RADIO_MONEY100, kAnyValue, [](S& s) { s.amountMoney = 100; }},
        {Page::IDC_RADIO_MONEY200, kAnyValue, [](S& s) { s.amountMoney = 200; }},
        {Page::IDC_RADIO_MONEY300, kAnyValue, [](S& s) { s.amountMoney = 300; }},
        {Page::IDC_CHECK_DIFFICULTGAME, 1, [](S& s) { s.difficultGame = true; }},
        {Page::IDC_CHECK_REQUESTNAME, 0, [](S& s) { s.requestName = false; }},
        {Page::IDC_CHECK_CHAT, 0, [](S& s) { s.chatVisible = false; }},
        {1000, 1, none},
        {8010, 1, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "id " << c.id << ", value " << c.value);
        SettingsTable view;
        CDecoration& t = view.table;
        auto key = Key();
        t.ReadSettingFromReg(key.get());
        t.amountMoney = 0;
        // Every card holds a back picture, so that releasing them shows.
        const auto picture = std::make_shared<CMyImage>();
        for (int k = 0; k < t.pack.GetNumberCardsInPack(); ++k)
            t.pack.GetCard(k)->shirtPicture = picture;
        t.sheet->pageView.shirtImagePath = "нет.jpg";
        t.sheet->pageView.brushPath = "нет.bmp";

        S want = S::Of(t);
        c.change(want);
        const unsigned viewPaints = view.GetInvalidateCount();
        const unsigned cardPaints = t.pack.GetCard(35)->GetInvalidateCount();
        EXPECT_EQ(t.OnPublicSetting(c.id, c.value), 0);
        EXPECT_EQ(S::Of(t), want);
        EXPECT_EQ(view.GetInvalidateCount() > viewPaints, c.repaint == kView);
        EXPECT_EQ(t.pack.GetCard(35)->GetInvalidateCount() > cardPaints, c.repaint == kCards);
    }
}

TEST_F(DecorationSettingsTest, AnUnreadableBackPictureLeavesTheBackBitmapOfTheLastShirt) {
    SettingsTable view;
    CDecoration& t = view.table;
    auto key = Key();
    t.ReadSettingFromReg(key.get());
    t.OnPublicSetting(View::IDC_LIST_SHIRTS, 4);
    t.sheet->pageView.shirtImagePath = (emptyFolder / "нет.jpg").string();
    t.OnPublicSetting(View::IDC_LIST_SHIRTS, 7);
    EXPECT_EQ(t.numberShirt, 7);
    EXPECT_EQ(t.pack.GetShirt(), 40);
    EXPECT_EQ(t.shirtImage.picture, nullptr);
    EXPECT_EQ(t.shirtImage.fileName, t.sheet->pageView.shirtImagePath);
    for (int k = 0; k < t.pack.GetNumberCardsInPack(); ++k)
        EXPECT_EQ(t.pack.GetCard(k)->shirtPicture, nullptr) << k;

    // Read back with the user's back: the cards keep the back bitmap they had.
    t.WriteSettingToReg(key.get());
    SettingsTable again;
    again.table.ReadSettingFromReg(key.get());
    EXPECT_EQ(again.table.numberShirt, 7);
    EXPECT_EQ(again.table.pack.GetShirt(), 37);
    EXPECT_EQ(TableSettings::Of(again.table).cardsWithPicture, 0);
}

// Reading the settings applies each look once, through the message its list sends; a look
// the table shows already is not applied again, and choosing it again later does nothing.
TEST_F(DecorationSettingsTest, ReadingAppliesEachLookOnceAndTheSameLookAgainDoesNothing) {
    struct Case {
        const char* what;
        std::uint32_t shirt, table, background;
        unsigned cardPaints;
    };
    const Case cases[] = {
        {"the looks the table starts with", 1, 2, 1, 0},
        {"other looks", 4, 5, 3, 1},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto key = Key(std::to_string(n++));
        key->Write("NumberShirt", c.shirt);
        key->Write("NumberTable", c.table);
        key->Write("NumberBG", c.background);
        SettingsTable view;
        CDecoration& t = view.table;
        // A build without the card-face library has no back to keep: each choice of a back
        // looks for it again, once.
        const bool backs = !t.pack.GetCard(0)->shirtBitmap.IsNull();
        const unsigned cardPaints = t.pack.GetCard(0)->GetInvalidateCount();
        t.ReadSettingFromReg(key.get());
        EXPECT_EQ(t.pack.GetShirt(), 36 + static_cast<int>(c.shirt));
        EXPECT_EQ(t.numberTable, static_cast<int>(c.table));
        EXPECT_EQ(t.numberBG, static_cast<int>(c.background));
        EXPECT_EQ(t.pack.GetCard(0)->GetInvalidateCount() - cardPaints, backs ? c.cardPaints : 1);

        const platform::Brush brush = t.backgroundBrush;
        const unsigned cardsBefore = t.pack.GetCard(0)->GetInvalidateCount();
        const unsigned viewBefore = view.GetInvalidateCount();
        t.OnPublicSetting(View::IDC_LIST_SHIRTS, static_cast<std::int32_t>(c.shirt));
        t.OnPublicSetting(View::IDC_LIST_TABLES, static_cast<std::int32_t>(c.table));
        t.OnPublicSetting(View::IDC_LIST_BG, static_cast<std::int32_t>(c.background));
        EXPECT_EQ(t.pack.GetCard(0)->GetInvalidateCount(), cardsBefore + (backs ? 0 : 1));
        EXPECT_EQ(view.GetInvalidateCount(), viewBefore);
        EXPECT_EQ(t.backgroundBrush.pattern.picture, brush.pattern.picture);
        EXPECT_EQ(t.backgroundBrush.pattern.size, brush.pattern.size);
    }
}

TEST_F(DecorationSettingsTest, NothingIsReadOrWrittenBeforeTheTableIsSetUp) {
    auto key = Key();
    key->Write("AmountMoney", std::uint32_t{300});
    CDecoration t;
    t.ReadSettingFromReg(key.get());
    EXPECT_EQ(t.amountMoney, 0);
    t.WriteSettingToReg(key.get());
    EXPECT_EQ(key->Read("Sound"), std::nullopt);
    // A change without a sheet has no user's file to load.
    EXPECT_EQ(t.OnPublicSetting(View::IDC_LIST_TABLES, 1000), 0);
    EXPECT_EQ(t.numberTable, 7);
    EXPECT_EQ(t.tableImage.fileName, "");
}

} // namespace
