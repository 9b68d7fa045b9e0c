// SPDX-License-Identifier: GPL-3.0-or-later
// The names dialog on the display: the rows, labels, height and buttons for two and four
// players, the ten-character fields typed into, the history list, OK and Cancel.
#include "platform/core/Desktop.h"
#include "platform/core/MessageLoop.h"
#include "platform/qt/Display.h"
#include "tarvel/dialogs/NameDlg.h"
#include "tarvel/dialogs/qt/DialogUnits.h"
#include "tests/tarvel/dialogs/DialogTesting.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

class NameDlgQtTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(main.CreateWnd(nullptr, {0, 0, 800, 600})); }
    // Runs the dialog with act inside it.
    int Run(const std::function<void(QDialog&)>& act) {
        return WithModal<QDialog, int>(act, [this] { return dlg.DoModal(); });
    }
    template <class W = QWidget> static W* Control(QDialog& dialog, int id) {
        auto* widget = dialog.findChild<W*>(QString::number(id));
        EXPECT_NE(widget, nullptr) << id;
        return widget;
    }
    // The labels of the rows shown, top down.
    static QStringList RowLabels(QDialog& dialog) {
        QStringList labels;
        for (int id :
             {CNameDlg::IDC_STATIC_LEFT, CNameDlg::IDC_STATIC_TOP, CNameDlg::IDC_STATIC_RIGHT}) {
            auto* label = Control<QLabel>(dialog, id);
            if (label->isVisibleTo(&dialog))
                labels.push_back(label->text());
        }
        return labels;
    }
    static std::vector<int> VisibleEdits(QDialog& dialog) {
        std::vector<int> ids;
        for (int id : {CNameDlg::IDC_EDIT_LEFT, CNameDlg::IDC_EDIT_TOP, CNameDlg::IDC_EDIT_RIGHT})
            if (Control(dialog, id)->isVisibleTo(&dialog))
                ids.push_back(id);
        return ids;
    }
    // OK's right edge and Cancel's left edge 20 pixels either side of the middle, their tops
    // 1.4 button heights above the bottom.
    static void ExpectButtonsPlaced(QDialog& dialog) {
        auto* ok = Control<QPushButton>(dialog, platform::IDOK);
        auto* cancel = Control<QPushButton>(dialog, platform::IDCANCEL);
        const int middle = dialog.width() / 2;
        EXPECT_EQ(ok->geometry().left() + ok->width(), middle - 20);
        EXPECT_EQ(cancel->geometry().left(), middle + 20);
        for (QPushButton* button : {ok, cancel})
            EXPECT_EQ(button->y(), dialog.height() - button->height() * 14 / 10);
        EXPECT_TRUE(ok->isDefault());
        EXPECT_EQ(ok->text(), QString("OK"));
        EXPECT_EQ(cancel->text(), QString("Cancel"));
    }

    platform::MessageLoop loop;
    platform::qt::Display display{loop};
    platform::Wnd main;
    CNameDlg dlg{&main};
    const tarvel::qt::DialogUnits units;
};

TEST_F(NameDlgQtTest, TwoPlayersShowTheUserAndOneRowForThePlayerAtTheTop) {
    dlg.SetNumberName(2);
    dlg.userNames[0] = "Товарищч";
    dlg.leftName = "Вася";
    const int result = Run([&](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QString("Смена имен игроков"));
        EXPECT_EQ(dialog.parentWidget(), display.WidgetOf(&main));
        EXPECT_EQ(Control<QLabel>(dialog, CNameDlg::IDC_STATIC_NAME)->text(), QString("Ваше имя"));
        EXPECT_EQ(RowLabels(dialog), QStringList{"Игрок сверху"});
        EXPECT_EQ(VisibleEdits(dialog), std::vector<int>{CNameDlg::IDC_EDIT_LEFT});
        EXPECT_EQ(Control<QLineEdit>(dialog, CNameDlg::IDC_EDIT_LEFT)->text(), QString("Вася"));
        EXPECT_EQ(dialog.height(), units.Y(94) * 10 / 13);
        EXPECT_EQ(dialog.width(), units.X(171));
        ExpectButtonsPlaced(dialog);
        ExpectTextsFit(dialog);
        Screenshot(dialog, "names-2-players");
        QTest::mouseClick(Control(dialog, platform::IDCANCEL), Qt::LeftButton);
    });
    EXPECT_EQ(result, platform::IDCANCEL);
    EXPECT_EQ(dlg.userNames[0], "Товарищч");
}

TEST_F(NameDlgQtTest, FourPlayersShowEveryRowAndTheHistorySorted) {
    dlg.SetNumberName(4);
    dlg.userNames = {"Петя", "ольга", "", "Борис", "Анна", "", "", "", "", "", "Яков"};
    dlg.leftName = "Лев";
    dlg.topName = "Тимур";
    dlg.rightName = "Роман";
    const int result = Run([&](QDialog& dialog) {
        EXPECT_EQ(RowLabels(dialog), (QStringList{"Игрок слева", "Игрок сверху", "Игрок справа"}));
        EXPECT_EQ(VisibleEdits(dialog).size(), 3u);
        EXPECT_EQ(dialog.height(), units.Y(94));
        ExpectButtonsPlaced(dialog);
        auto* combo = Control<QComboBox>(dialog, CNameDlg::IDC_COMBO_NAME);
        EXPECT_EQ(combo->currentText(), QString("Петя"));
        QStringList items;
        for (int k = 0; k < combo->count(); ++k)
            items.push_back(combo->itemText(k));
        EXPECT_EQ(items, (QStringList{"Анна", "Борис", "ольга", "Яков"}));
        for (auto* edit : dialog.findChildren<QLineEdit*>())
            EXPECT_TRUE(edit->isEnabled());
        ExpectTextsFit(dialog);
        Screenshot(dialog, "names-4-players");
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    EXPECT_EQ(result, platform::IDCANCEL);
    EXPECT_EQ(dlg.leftName, "Лев");
    EXPECT_TRUE(dlg.confirmedNames[0].empty());
}

TEST_F(NameDlgQtTest, AnEleventhCharacterIsRefusedInEveryField) {
    dlg.SetNumberName(4);
    const int result = Run([&](QDialog& dialog) {
        auto* combo = Control<QComboBox>(dialog, CNameDlg::IDC_COMBO_NAME);
        TypeText(combo->lineEdit(), "Александрия");
        EXPECT_EQ(combo->currentText(), QString("Александри"));
        for (int id : {CNameDlg::IDC_EDIT_LEFT, CNameDlg::IDC_EDIT_TOP, CNameDlg::IDC_EDIT_RIGHT}) {
            auto* edit = Control<QLineEdit>(dialog, id);
            TypeText(edit, "Константинъ");
            EXPECT_EQ(edit->text(), QString("Константин")) << id;
        }
        QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
    });
    EXPECT_EQ(result, platform::IDOK) << "Enter is the default button";
    EXPECT_EQ(dlg.userNames[0], "Александри");
    EXPECT_EQ(dlg.confirmedNames[0], "Александри");
    EXPECT_EQ(dlg.leftName, "Константин");
    EXPECT_EQ(dlg.topName, "Константин");
    EXPECT_EQ(dlg.rightName, "Константин");
}

// The player record holds code page 1251: what it cannot hold is refused as it is typed, in
// the combo box and in every edit, so that what is typed is what is kept.
TEST_F(NameDlgQtTest, CharactersTheRecordCannotHoldAreRefused) {
    struct Case {
        const char* typed;
        const char* kept;
    };
    const Case kCases[] = {{"Zoë", "Zo"},
                           {"Jürgen", "Jrgen"},
                           {"Оля\U0001F600!", "Оля!"},
                           {"Ёлка «№1»", "Ёлка «№1»"},
                           {"Тарас\tБуль", "ТарасБуль"}};
    dlg.SetNumberName(4);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.typed);
        const int result = Run([&](QDialog& dialog) {
            auto* combo = Control<QComboBox>(dialog, CNameDlg::IDC_COMBO_NAME);
            combo->lineEdit()->clear();
            TypeText(combo->lineEdit(), c.typed);
            for (int id :
                 {CNameDlg::IDC_EDIT_LEFT, CNameDlg::IDC_EDIT_TOP, CNameDlg::IDC_EDIT_RIGHT}) {
                auto* edit = Control<QLineEdit>(dialog, id);
                edit->clear();
                TypeText(edit, c.typed);
            }
            QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
        });
        ASSERT_EQ(result, platform::IDOK);
        EXPECT_EQ(dlg.userNames[0], c.kept);
        for (const std::string* name : {&dlg.leftName, &dlg.topName, &dlg.rightName})
            EXPECT_EQ(*name, c.kept);
    }
}

TEST_F(NameDlgQtTest, OkWithAnEmptyNameConfirmsTheDefaultAndPickingKeepsItListed) {
    dlg.SetNumberName(3);
    dlg.userNames[0] = "Петя";
    dlg.userNames[1] = "Оля";
    dlg.namesLocked = 1;
    Run([&](QDialog& dialog) {
        EXPECT_EQ(RowLabels(dialog), (QStringList{"Игрок слева", "Игрок справа"}));
        EXPECT_FALSE(Control(dialog, CNameDlg::IDC_EDIT_LEFT)->isEnabled());
        EXPECT_FALSE(Control(dialog, CNameDlg::IDC_EDIT_TOP)->isEnabled());
        Control<QComboBox>(dialog, CNameDlg::IDC_COMBO_NAME)->lineEdit()->clear();
        QTest::mouseClick(Control(dialog, platform::IDOK), Qt::LeftButton);
    });
    EXPECT_EQ(dlg.confirmedNames[0], "Товарищ");
    EXPECT_EQ(dlg.userNames[0], "");

    dlg.confirmedNames[0] = "Вася";
    Run([&](QDialog& dialog) {
        auto* combo = Control<QComboBox>(dialog, CNameDlg::IDC_COMBO_NAME);
        ASSERT_EQ(combo->count(), 1);
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Down); // picks "Оля" from the list
        EXPECT_EQ(combo->currentText(), QString("Оля"));
        EXPECT_EQ(combo->findText("Вася"), 0) << "the confirmed name joins the list";
        EXPECT_EQ(combo->count(), 2);
        QTest::mouseClick(Control(dialog, platform::IDOK), Qt::LeftButton);
    });
    EXPECT_EQ(dlg.userNames[0], "Оля");
}

} // namespace
