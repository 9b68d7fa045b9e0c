// SPDX-License-Identifier: GPL-3.0-or-later
// What a player shows on the table: the name and money labels and the money stack placed
// around the anchor, and what follows the record.
#include "tarvel/dialogs/Utilities.h"
#include "tarvel/players/Player.h"
#include "tests/tarvel/players/RecordingDC.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

using platform::Point;
using platform::Rect;

namespace {

std::optional<platform::Region> Shape(unsigned id) {
    std::optional<platform::Region> shape;
    CreateCustomRgn(shape, id);
    return shape;
}

int Middle(const Rect& r) {
    return (r.left + r.right) / 2;
}

class PlayerDisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(view.CreateWnd(nullptr, {0, 0, 800, 600}));
        player.SetParent(&view);
    }
    std::vector<std::string> Shown() {
        RecordingDC dc;
        player.SetDC(dc);
        std::vector<std::string> texts;
        for (const RecordingDC::Drawn& d : dc.drawn)
            if (!d.text.empty() && d.color != platform::RGB(0, 0, 0)) // not the shade
                texts.push_back(d.text);
        return texts;
    }

    platform::Wnd view;
    CPlayer player;
};

TEST_F(PlayerDisplayTest, BoundPlayerShowsNothingAndHidesItsStack) {
    EXPECT_TRUE(Shown().empty());
    ASSERT_TRUE(player.moneyStack->IsWindow());
    EXPECT_EQ(player.moneyStack->GetParent(), &view);
    EXPECT_FALSE(player.moneyStack->IsWindowVisible());
    EXPECT_EQ(player.moneyStack->GetPictureId(), 3000u) << "amount 0";
    EXPECT_EQ(player.moneyStack->GetWindowRgn(), Shape(5000));
}

TEST_F(PlayerDisplayTest, LabelsAndStackArePlacedAroundTheAnchor) {
    player.SetName("Кирилл");
    player.SetMoney(150);
    player.SetPos({189, 504});
    EXPECT_EQ(player.GetPos(), (Point{189, 504}));

    const Rect name = player.nameLabel.GetTextRect();
    const Rect money = player.moneyLabel.GetTextRect();
    EXPECT_EQ(name.top, 504);
    EXPECT_LE(std::abs(Middle(name) - 189), 1);
    EXPECT_EQ(money.top, 521);
    EXPECT_LE(std::abs(Middle(money) - 189), 1);
    EXPECT_EQ(player.moneyStack->GetWindowRect(), (Rect{155, 539, 223, 599}));
}

TEST_F(PlayerDisplayTest, LabelsAreYellowShadedInTheirFonts) {
    player.SetName("Кирилл");
    player.SetMoney(150);
    RecordingDC dc;
    player.SetDC(dc);
    ASSERT_EQ(dc.drawn.size(), 4u) << "shade and text of the name, then of the money";
    const platform::Color black = platform::RGB(0, 0, 0);
    const platform::Color yellow = platform::RGB(255, 255, 0);
    EXPECT_EQ(dc.drawn[0].text, "Кирилл");
    EXPECT_EQ(dc.drawn[0].color, black);
    EXPECT_EQ(dc.drawn[1].text, "Кирилл");
    EXPECT_EQ(dc.drawn[1].color, yellow);
    EXPECT_EQ(dc.drawn[1].font, (platform::Font{"Times New Roman", 20, 400}));
    EXPECT_EQ(dc.drawn[3].text, "150р.");
    EXPECT_EQ(dc.drawn[3].color, yellow);
    EXPECT_EQ(dc.drawn[3].font, (platform::Font{"Arial", 16, 600}));
}

TEST_F(PlayerDisplayTest, ShowShowsAndHidesAllThreeParts) {
    player.SetName("Яна");
    player.SetMoney(30);
    player.Show(true);
    EXPECT_TRUE(player.moneyStack->IsWindowVisible());
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Яна", "30р."}));
    player.Show(false);
    EXPECT_FALSE(player.moneyStack->IsWindowVisible());
    EXPECT_TRUE(Shown().empty());
    player.Show(true);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Яна", "30р."}));
}

TEST_F(PlayerDisplayTest, MoneyShowsItsTextAndStack) {
    struct Case {
        int money;
        const char* text;
        unsigned picture;
        unsigned shape;
    };
    for (const Case c : {Case{150, "150р.", 1043, 1049}, Case{0, "0р.", 3000, 5000},
                         Case{-20, "-20р.", 3000, 5000}}) {
        player.SetMoney(c.money);
        EXPECT_EQ(player.GetMoney(), c.money);
        EXPECT_EQ(player.moneyLabel.GetText(), c.text);
        EXPECT_EQ(player.moneyStack->GetMoney(), c.money);
        EXPECT_EQ(player.moneyStack->GetPictureId(), c.picture) << c.money;
        EXPECT_EQ(player.moneyStack->GetWindowRgn(), Shape(c.shape)) << c.money;
    }
}

TEST_F(PlayerDisplayTest, EmptyNameEmptiesTheRecordButNotTheLabel) {
    player.SetName("Кирилл");
    player.SetName("");
    EXPECT_EQ(player.GetName(), "");
    EXPECT_EQ(player.nameLabel.GetText(), "Кирилл");
}

TEST_F(PlayerDisplayTest, CopyDataPlayerShowsTheNewNameAndMoney) {
    CPlayer source;
    source.SetName("Товарищ");
    source.SetMoney(300);
    source.SetNumberVictory(4);
    source.SetNumberRoll(7);
    player.SetName("Кирилл");
    player.SetMoney(100);

    player.CopyDataPlayer(source.data);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Товарищ", "300р."}));
    EXPECT_EQ(player.moneyStack->GetPictureId(), 3300u);
    EXPECT_EQ(player.GetNumberVictory(), 4);
    EXPECT_EQ(player.GetNumberRoll(), 7);
}

TEST_F(PlayerDisplayTest, CountersAndDirectRecordChangesShowNothing) {
    player.SetName("Яна");
    player.SetMoney(30);
    const unsigned viewPaints = view.GetInvalidateCount();
    const unsigned stackPaints = player.moneyStack->GetInvalidateCount();
    player.SetNumberVictory(3);
    player.SetNumberRoll(9);
    player.data.money = 500;
    EXPECT_EQ(view.GetInvalidateCount(), viewPaints);
    EXPECT_EQ(player.moneyStack->GetInvalidateCount(), stackPaints);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Яна", "30р."}));
    EXPECT_EQ(player.moneyStack->GetPictureId(), 1016u);
}

} // namespace
