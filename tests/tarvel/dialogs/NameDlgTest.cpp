// SPDX-License-Identifier: GPL-3.0-or-later
// The names dialog as the model keeps it: the rows and height for each number of players,
// the history offered, the ten-character fields, what OK records and what Cancel leaves.
// These run in the build without a display too, where the dialog answers "Cancel".
#include "tarvel/dialogs/NameDlg.h"

#include "platform/core/Desktop.h"

#include <gtest/gtest.h>

namespace {

struct Layout {
    int players;
    std::vector<std::string> labels; // of the visible rows, top down
    int numerator;
    int denominator;
};

std::vector<std::string> VisibleLabels(const CNameDlg& dlg) {
    std::vector<std::string> labels;
    for (const CNameDlg::Row& row : dlg.rows)
        if (row.visible)
            labels.push_back(row.label);
    return labels;
}

TEST(NameDlgTest, RowsAndHeightFollowTheNumberOfPlayers) {
    const Layout layouts[] = {
        {1, {}, 2, 3},
        {2, {"Игрок сверху"}, 10, 13},
        {3, {"Игрок слева", "Игрок справа"}, 5, 6},
        {4, {"Игрок слева", "Игрок сверху", "Игрок справа"}, 1, 1},
        {0, {"Игрок слева", "Игрок сверху", "Игрок справа"}, 1, 1},
        {261, {"Игрок слева", "Игрок сверху", "Игрок справа"}, 1, 1}, // kept as 5
    };
    CNameDlg dlg;
    EXPECT_EQ(dlg.numberName, 0);
    // One dialog run after run, as the table uses it: each run starts from the template.
    for (const Layout& layout : layouts) {
        dlg.SetNumberName(layout.players);
        dlg.OnInitDialog();
        EXPECT_EQ(VisibleLabels(dlg), layout.labels) << layout.players;
        EXPECT_EQ(dlg.heightFactor.numerator, layout.numerator) << layout.players;
        EXPECT_EQ(dlg.heightFactor.denominator, layout.denominator) << layout.players;
    }
    EXPECT_EQ(dlg.numberName, 5);
    EXPECT_EQ(dlg.rows[0].editId, CNameDlg::IDC_EDIT_LEFT) << "the first row is edit 2008";
}

TEST(NameDlgTest, InitialisationTakesTheNamesCutToTenCharactersAndTheNonEmptyHistory) {
    CNameDlg dlg;
    dlg.userNames = {"Вячеславушка", "Оля", "", "Борис", "", "", "", "", "", "", "Ян"};
    dlg.leftName = "Левый";
    dlg.topName = "Верхний игрок";
    dlg.rightName = "Right";
    dlg.OnInitDialog();
    EXPECT_EQ(dlg.comboText, "Вячеславуш");
    EXPECT_EQ(dlg.comboList, (std::vector<std::string>{"Оля", "Борис", "Ян"}));
    EXPECT_EQ(dlg.rows[0].text, "Левый");
    EXPECT_EQ(dlg.rows[1].text, "Верхний иг");
    EXPECT_EQ(dlg.rows[2].text, "Right");
    EXPECT_TRUE(dlg.editsEnabled);
    EXPECT_EQ(dlg.topName, "Верхний игрок") << "the members keep their text until OK";

    dlg.namesLocked = 1;
    dlg.OnInitDialog();
    EXPECT_FALSE(dlg.editsEnabled);
}

TEST(NameDlgTest, OkRecordsTheComboTextOrTheDefaultAndCopiesTheFields) {
    CNameDlg dlg;
    dlg.userNames[0] = "Петя";
    dlg.OnInitDialog();
    dlg.comboText = "Вася";
    dlg.rows[0].text = "Л";
    dlg.rows[2].text = "П";
    dlg.OnOK();
    EXPECT_EQ(dlg.confirmedNames[0], "Вася");
    EXPECT_EQ(dlg.userNames[0], "Вася");
    EXPECT_EQ(dlg.leftName, "Л");
    EXPECT_EQ(dlg.topName, "");
    EXPECT_EQ(dlg.rightName, "П");

    dlg.OnInitDialog();
    dlg.comboText.clear();
    dlg.OnOK();
    EXPECT_EQ(dlg.confirmedNames[0], "Товарищ");
    EXPECT_EQ(dlg.userNames[0], "") << "the text as typed";
}

TEST(NameDlgTest, ChangingTheSelectionKeepsTheLastConfirmedNameInTheList) {
    CNameDlg dlg;
    dlg.userNames[1] = "Оля";
    dlg.OnInitDialog();
    dlg.OnCbnSelchangeComboName();
    EXPECT_EQ(dlg.comboList, std::vector<std::string>{"Оля"}) << "nothing confirmed yet";
    dlg.confirmedNames[0] = "Вася";
    dlg.OnCbnSelchangeComboName();
    dlg.OnCbnSelchangeComboName();
    EXPECT_EQ(dlg.comboList, (std::vector<std::string>{"Оля", "Вася"})) << "added once";
    dlg.confirmedNames[0] = "Оля";
    dlg.OnCbnSelchangeComboName();
    EXPECT_EQ(dlg.comboList.size(), 2u);
}

TEST(NameDlgTest, WithoutADisplayTheDialogIsCancelledAndChangesNothing) {
    CNameDlg dlg;
    dlg.userNames[0] = "Петя";
    dlg.leftName = "Л";
    dlg.confirmedNames[0] = "Вася";
    dlg.SetNumberName(2);
    EXPECT_EQ(dlg.DoModal(), platform::IDCANCEL);
    EXPECT_EQ(dlg.userNames[0], "Петя");
    EXPECT_EQ(dlg.leftName, "Л");
    EXPECT_EQ(dlg.confirmedNames[0], "Вася");
}

} // namespace
