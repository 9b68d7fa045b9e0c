// SPDX-License-Identifier: GPL-3.0-or-later
// The settings sheet on the display, driven through its real widgets: clicks, keys and list
// selections send their messages, the program's setters show on the widgets and send nothing,
// the picture buttons open their file dialogs, and closing hides the sheet on its page.
#include "platform/core/MessageLoop.h"
#include "platform/qt/Display.h"
#include "tarvel/dialogs/Adjustment.h"
#include "tests/tarvel/dialogs/DialogTesting.h"
#include "tests/tarvel/dialogs/SettingsRecorder.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

using Message = SettingsRecorder::Message;
using Page = CPagePublicSetting;
using View = CPageView;

namespace {

Message M(int id, long value) {
    return {static_cast<platform::WPARAM>(id), value};
}

class AdjustmentQtTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(main.CreateWnd(nullptr, {0, 0, 800, 600}));
        sheet.pagePublicSetting.networkMode = networkMode;
        ASSERT_TRUE(sheet.Create());
        ASSERT_EQ(display.WidgetOf(&main)->findChild<QDialog*>(), nullptr)
            << "built when first shown";
    }
    // Shows the sheet on a page, as the settings command does.
    void Open(int page) {
        sheet.SetActivePage(page);
        sheet.ShowWindow(true);
        dialog = display.WidgetOf(&main)->findChild<QDialog*>();
        ASSERT_NE(dialog, nullptr) << "owned by the main window";
        tabs = dialog->findChild<QTabWidget*>();
        ASSERT_NE(tabs, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    }
    template <class W = QWidget> W* Control(int id) const {
        auto* widget = dialog->findChild<W*>(QString::number(id));
        EXPECT_NE(widget, nullptr) << id;
        return widget;
    }
    void ClickRow(int listId, int row) {
        auto* list = Control<QListWidget>(listId);
        const QRect item = list->visualItemRect(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
    }

    bool networkMode = false;
    platform::MessageLoop loop;
    platform::qt::Display display{loop};
    SettingsRecorder main;
    CAdjustment sheet{"", &main};
    QDialog* dialog = nullptr;
    QTabWidget* tabs = nullptr;
};

class NetworkAdjustmentQtTest : public AdjustmentQtTest {
protected:
    NetworkAdjustmentQtTest() { networkMode = true; }
};

TEST_F(AdjustmentQtTest, OpensAsAModelessSheetWithTheTwoPages) {
    sheet.ShowWindow(false);
    EXPECT_EQ(display.WidgetOf(&main)->findChild<QDialog*>(), nullptr) << "hiding builds nothing";
    Open(0);
    EXPECT_FALSE(dialog->isModal());
    EXPECT_EQ(dialog->windowTitle(), QString("Настройки программы"));
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(0), QString("Общие настройки"));
    EXPECT_EQ(tabs->tabText(1), QString("Вид программы"));
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(Control<QSlider>(Page::IDC_SLIDER_RATE)->value(), 750);
    EXPECT_EQ(Control<QSlider>(Page::IDC_SLIDER_RATE)->maximum(), 1500);
    EXPECT_EQ(Control<QSlider>(Page::IDC_SLIDER_RATE)->singleStep(), 215);
    EXPECT_FALSE(Control(Page::IDC_CHECK_CHAT)->isEnabled());
    EXPECT_EQ(Control<QListWidget>(View::IDC_LIST_TABLES)->currentRow(), 1);
    EXPECT_EQ(Control<QListWidget>(View::IDC_LIST_TABLES)->item(6)->text(), QString("Картинка"));
    EXPECT_EQ(Control<QGroupBox>(1000)->title(), QString("Темп игры"));
}

TEST_F(AdjustmentQtTest, EveryBoxAndRadioButtonSendsOnceForEachClick) {
    Open(0);
    const int boxes[] = {Page::IDC_CHECK_REQUESTNAME, Page::IDC_CHECK_ANIM,
                         Page::IDC_CHECK_OPENCARDS, Page::IDC_CHECK_SOUND,
                         Page::IDC_CHECK_DIFFICULTGAME};
    for (int id : boxes) {
        auto* box = Control<QCheckBox>(id);
        QTest::mouseClick(box, Qt::LeftButton);
        EXPECT_TRUE(box->isChecked()) << id;
        QTest::mouseClick(box, Qt::LeftButton);
        EXPECT_EQ(main.Take(), (std::vector<Message>{M(id, 1), M(id, 0)})) << id;
    }
    QTest::mouseClick(Control(Page::IDC_CHECK_CHAT), Qt::LeftButton);
    EXPECT_TRUE(main.messages.empty()) << "chat is the network program's";

    for (int id : {Page::IDC_RADIO_MONEY300, Page::IDC_RADIO_MONEY100, Page::IDC_RADIO_MONEY200}) {
        QTest::mouseClick(Control(id), Qt::LeftButton);
        EXPECT_EQ(main.Take(), std::vector<Message>{M(id, 1)}) << id;
        for (int radio :
             {Page::IDC_RADIO_MONEY100, Page::IDC_RADIO_MONEY200, Page::IDC_RADIO_MONEY300}) {
            EXPECT_EQ(Control<QRadioButton>(radio)->isChecked(), radio == id) << radio;
            EXPECT_EQ(sheet.pagePublicSetting.IsChecked(radio), radio == id) << radio;
        }
    }
    // The keyboard is a click as well.
    auto* sound = Control<QCheckBox>(Page::IDC_CHECK_SOUND);
    sound->setFocus();
    QTest::keyClick(sound, Qt::Key_Space);
    EXPECT_EQ(main.Take(), std::vector<Message>{M(Page::IDC_CHECK_SOUND, 1)});
}

TEST_F(NetworkAdjustmentQtTest,
       NetworkModeLeavesChatClickableAndDisablesTempoOpenCardsAndDifficulty) {
    Open(0);
    EXPECT_FALSE(Control(Page::IDC_SLIDER_RATE)->isEnabled());
    EXPECT_FALSE(Control(Page::IDC_CHECK_OPENCARDS)->isEnabled());
    EXPECT_FALSE(Control(Page::IDC_CHECK_DIFFICULTGAME)->isEnabled());
    auto* chat = Control<QCheckBox>(Page::IDC_CHECK_CHAT);
    ASSERT_TRUE(chat->isEnabled());
    QTest::mouseClick(chat, Qt::LeftButton);
    EXPECT_EQ(main.Take(), std::vector<Message>{M(Page::IDC_CHECK_CHAT, 1)});
    QTest::mouseClick(Control(Page::IDC_CHECK_OPENCARDS), Qt::LeftButton);
    EXPECT_TRUE(main.messages.empty());

    sheet.pagePublicSetting.DisabledSetting(true);
    for (int id : {Page::IDC_RADIO_MONEY100, Page::IDC_RADIO_MONEY200, Page::IDC_RADIO_MONEY300})
        EXPECT_FALSE(Control(id)->isEnabled()) << id;
    sheet.pagePublicSetting.DisabledSetting(false);
    for (int id : {Page::IDC_RADIO_MONEY100, Page::IDC_RADIO_MONEY200, Page::IDC_RADIO_MONEY300})
        EXPECT_TRUE(Control(id)->isEnabled()) << id;
}

TEST_F(AdjustmentQtTest, TheSliderEndsSendZeroAndFifteenHundred) {
    Open(0);
    auto* slider = Control<QSlider>(Page::IDC_SLIDER_RATE);
    slider->setFocus();
    QTest::keyClick(slider, Qt::Key_End);
    QTest::keyClick(slider, Qt::Key_Home);
    QTest::keyClick(slider, Qt::Key_Right);
    EXPECT_EQ(main.Take(),
              (std::vector<Message>{M(Page::IDC_SLIDER_RATE, 0), M(Page::IDC_SLIDER_RATE, 1500),
                                    M(Page::IDC_SLIDER_RATE, 1500 - 215)}));
    // Dragged by the mouse to the "+" end, every position on the way is sent.
    const QPoint handle(slider->width() * 215 / 1500, slider->height() / 2);
    QTest::mousePress(slider, Qt::LeftButton, {}, handle);
    QTest::mouseMove(slider, QPoint(slider->width() / 2, handle.y()));
    QTest::mouseMove(slider, QPoint(slider->width() + 20, handle.y()));
    QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(slider->width() + 20, handle.y()));
    const std::vector<Message> drag = main.Take();
    ASSERT_GE(drag.size(), 2u);
    EXPECT_EQ(drag.back(), M(Page::IDC_SLIDER_RATE, 0));
    EXPECT_EQ(sheet.pagePublicSetting.GetSliderPos(), 1500);
}

TEST_F(AdjustmentQtTest, TheProgramsSettersShowOnTheWidgetsAndSendNothing) {
    Page& page = sheet.pagePublicSetting;
    // Before the widgets are built, and while they are shown.
    page.SetCheckButtons(Page::CheckSound);
    page.SetCheckRadioMoney(200);
    Open(0);
    page.SetCheckButtons(Page::CheckChat);
    page.SetSliderRate(1500 - 250);
    EXPECT_TRUE(Control<QCheckBox>(Page::IDC_CHECK_SOUND)->isChecked());
    EXPECT_TRUE(Control<QCheckBox>(Page::IDC_CHECK_CHAT)->isChecked());
    EXPECT_FALSE(Control(Page::IDC_CHECK_CHAT)->isEnabled());
    EXPECT_TRUE(Control<QRadioButton>(Page::IDC_RADIO_MONEY200)->isChecked());
    page.SetCheckRadioMoney(100);
    EXPECT_FALSE(Control<QRadioButton>(Page::IDC_RADIO_MONEY200)->isChecked());
    EXPECT_TRUE(Control<QRadioButton>(Page::IDC_RADIO_MONEY100)->isChecked());
    EXPECT_EQ(Control<QSlider>(Page::IDC_SLIDER_RATE)->value(), 1250);
    EXPECT_TRUE(main.messages.empty());
}

TEST_F(AdjustmentQtTest, TheLastEntryOfAListEnablesItsPictureButton) {
    Open(1);
    sheet.pageView.SetTable(6);
    EXPECT_EQ(main.Take(), std::vector<Message>{M(View::IDC_LIST_TABLES, 7)});
    EXPECT_EQ(Control<QListWidget>(View::IDC_LIST_TABLES)->currentRow(), 6);
    EXPECT_TRUE(Control(View::IDC_SETTABLEIMAGE)->isEnabled());
    sheet.pageView.SetTable(0);
    EXPECT_EQ(main.Take(), std::vector<Message>{M(View::IDC_LIST_TABLES, 1)});
    EXPECT_FALSE(Control(View::IDC_SETTABLEIMAGE)->isEnabled());

    ClickRow(View::IDC_LIST_SHIRTS, 6);
    ClickRow(View::IDC_LIST_BG, 3);
    EXPECT_EQ(main.Take(),
              (std::vector<Message>{M(View::IDC_LIST_SHIRTS, 7), M(View::IDC_LIST_BG, 4)}));
    EXPECT_TRUE(Control(View::IDC_SETSHIRTIMAGE)->isEnabled());
    EXPECT_FALSE(Control(View::IDC_SETBRUSHVIEW)->isEnabled());
    EXPECT_EQ(Control<QListWidget>(View::IDC_LIST_BG)->frameShape(), QFrame::Box)
        << "the focused list is framed";
    EXPECT_EQ(Control<QListWidget>(View::IDC_LIST_SHIRTS)->frameShape(), QFrame::NoFrame);
    QTest::keyClick(Control(View::IDC_LIST_BG), Qt::Key_Down);
    EXPECT_EQ(main.Take(), std::vector<Message>{M(View::IDC_LIST_BG, 5)});
}

TEST_F(AdjustmentQtTest, APictureButtonStoresTheChosenFileBeforeItSends) {
    const QTemporaryDir dir;
    const QString brush = dir.filePath("brush.bmp");
    ASSERT_TRUE(QImage(8, 8, QImage::Format_RGB32).save(brush, "BMP"));
    std::string pathWhenSent;
    main.onMessage = [&](const Message&) { pathWhenSent = sheet.pageView.brushPath; };
    sheet.pageView.SetBG(6);
    Open(1);
    main.Take();

    auto* button = Control(View::IDC_SETBRUSHVIEW);
    WithModal<QFileDialog, int>(
        [&](QFileDialog& files) {
            EXPECT_EQ(files.windowTitle(), QString("Выбрать кисть заполнения окна"));
            EXPECT_EQ(files.nameFilters(), QStringList{"(*.bmp)"});
            files.reject();
        },
        [&] {
            QTest::mouseClick(button, Qt::LeftButton);
            return 0;
        });
    EXPECT_TRUE(main.messages.empty()) << "cancelled: nothing";
    EXPECT_TRUE(sheet.pageView.brushPath.empty());

    WithModal<QFileDialog, int>([&](QFileDialog& files) { ChooseFile(files, brush); },
                                [&] {
                                    QTest::mouseClick(button, Qt::LeftButton);
                                    return 0;
                                });
    EXPECT_EQ(main.Take(), std::vector<Message>{M(View::IDC_LIST_BG, 1000)});
    EXPECT_EQ(sheet.pageView.brushPath, brush.toStdString());
    EXPECT_EQ(pathWhenSent, brush.toStdString());

    sheet.pageView.SetTable(6);
    WithModal<QFileDialog, int>(
        [&](QFileDialog& files) {
            EXPECT_EQ(files.windowTitle(), QString("Выбрать картинку для игрового стола"));
            EXPECT_EQ(files.nameFilters(), QStringList{"(*.bmp *.jpg *.gif)"});
        },
        [&] {
            QTest::mouseClick(Control(View::IDC_SETTABLEIMAGE), Qt::LeftButton);
            return 0;
        });
}

// A user who moves to "Картинка" and then cancels the file dialog has chosen nothing: the list
// goes back to the entry he left, and that is sent, so that the list, the stored setting and
// the table agree. A picture entry whose file is there is a choice of its own and stays.
TEST_F(AdjustmentQtTest, CancellingTheFileOfThePictureEntryGoesBackToTheEntryLeft) {
    Open(1);
    const auto cancelFile = [&](int button) {
        WithModal<QFileDialog, int>([](QFileDialog& files) { files.reject(); },
                                    [&] {
                                        QTest::mouseClick(Control(button), Qt::LeftButton);
                                        return 0;
                                    });
    };
    struct Case {
        int list;
        int button;
        std::string View::*path;
    };
    for (const Case c :
         {Case{View::IDC_LIST_SHIRTS, View::IDC_SETSHIRTIMAGE, &View::shirtImagePath},
          Case{View::IDC_LIST_TABLES, View::IDC_SETTABLEIMAGE, &View::tableImagePath},
          Case{View::IDC_LIST_BG, View::IDC_SETBRUSHVIEW, &View::brushPath}}) {
        sheet.pageView.*c.path = "2.jpg"; // the first start's, where there is none
        ClickRow(c.list, 2);
        ClickRow(c.list, 6);
        EXPECT_EQ(main.Take(), (std::vector<Message>{M(c.list, 3), M(c.list, 7)}));
        cancelFile(c.button);
        EXPECT_EQ(main.Take(), std::vector<Message>{M(c.list, 3)}) << c.list;
        EXPECT_EQ(Control<QListWidget>(c.list)->currentRow(), 2) << c.list;
        EXPECT_FALSE(Control(c.button)->isEnabled()) << c.list;
    }

    const QTemporaryDir dir;
    const QString picture = dir.filePath("back.bmp");
    ASSERT_TRUE(QImage(8, 8, QImage::Format_RGB32).save(picture, "BMP"));
    sheet.pageView.shirtImagePath = picture.toStdString();
    ClickRow(View::IDC_LIST_SHIRTS, 1);
    ClickRow(View::IDC_LIST_SHIRTS, 6);
    main.Take();
    cancelFile(View::IDC_SETSHIRTIMAGE);
    EXPECT_TRUE(main.Take().empty()) << "the picture shows: it stays chosen";
    EXPECT_EQ(Control<QListWidget>(View::IDC_LIST_SHIRTS)->currentRow(), 6);

    // Put there by the program, as the settings read at the start put it: nothing to go back to.
    sheet.pageView.shirtImagePath = "2.jpg";
    sheet.pageView.SetShirt(6);
    main.Take();
    cancelFile(View::IDC_SETSHIRTIMAGE);
    EXPECT_TRUE(main.Take().empty());
    EXPECT_EQ(Control<QListWidget>(View::IDC_LIST_SHIRTS)->currentRow(), 6);
}

// Every picture dialog opens in the folder where the desktop keeps the user's pictures, not in
// the folder the program was started from.
TEST_F(AdjustmentQtTest, PictureDialogsOpenInTheUsersPicturesFolder) {
    const QTemporaryDir pictures;
    ASSERT_TRUE(pictures.isValid());
    ASSERT_NE(QDir::currentPath(), pictures.path());
    QFile userDirs(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                   "/user-dirs.dirs");
    ASSERT_TRUE(userDirs.open(QIODevice::WriteOnly));
    userDirs.write("XDG_PICTURES_DIR=\"" + QFile::encodeName(pictures.path()) + "\"\n");
    userDirs.close();
    sheet.pageView.SetShirt(6);
    sheet.pageView.SetTable(6);
    sheet.pageView.SetBG(6);
    Open(1);
    for (const int button :
         {View::IDC_SETSHIRTIMAGE, View::IDC_SETTABLEIMAGE, View::IDC_SETBRUSHVIEW}) {
        WithModal<QFileDialog, int>(
            [&](QFileDialog& files) {
                EXPECT_EQ(files.directory().absolutePath().toStdString(),
                          pictures.path().toStdString())
                    << button;
            },
            [&] {
                QTest::mouseClick(Control(button), Qt::LeftButton);
                return 0;
            });
    }
    userDirs.remove();
}

TEST_F(AdjustmentQtTest, ClosingOnTheLookPageHidesTheSheetAndKeepsPageOne) {
    Open(0);
    QTabBar* bar = tabs->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    EXPECT_EQ(sheet.GetActiveIndex(), 1);
    dialog->close();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(sheet.IsWindowVisible());
    EXPECT_EQ(sheet.activePage, 1);
    EXPECT_EQ(display.WidgetOf(&main)->findChild<QDialog*>(), dialog) << "not destroyed";

    Open(1);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
    QTest::keyClick(dialog, Qt::Key_Escape);
    EXPECT_FALSE(sheet.IsWindowVisible());
    EXPECT_EQ(sheet.activePage, 0);
}

TEST_F(AdjustmentQtTest, OutlivesTheMainWindowThatTookItsDialog) {
    Open(0);
    main.DestroyWindow();
    sheet.pagePublicSetting.SetCheckButtons(Page::CheckSound);
    sheet.pageView.SetTable(6);
    sheet.pageView.Click(View::IDC_SETTABLEIMAGE);
    sheet.ShowWindow(true);
    sheet.OnClose();
    EXPECT_EQ(main.Take(), std::vector<Message>{M(View::IDC_LIST_TABLES, 7)});
    EXPECT_TRUE(sheet.pagePublicSetting.IsChecked(Page::IDC_CHECK_SOUND));
}

TEST_F(AdjustmentQtTest, ShowsNothingOnceTheMainWindowWentBeforeItWasOpened) {
    main.DestroyWindow();
    sheet.ShowWindow(true);
    sheet.pageView.SetTable(6);
    const QWidgetList windows = QApplication::topLevelWidgets();
    EXPECT_TRUE(std::none_of(windows.begin(), windows.end(),
                             [](QWidget* w) { return qobject_cast<QDialog*>(w) != nullptr; }));
    EXPECT_TRUE(sheet.IsWindowVisible()) << "the model still says what was asked";
    EXPECT_EQ(main.Take(), std::vector<Message>{M(View::IDC_LIST_TABLES, 7)});
}

TEST_F(AdjustmentQtTest, Screenshots) {
    sheet.pagePublicSetting.SetCheckButtons(Page::CheckAnim);
    sheet.pagePublicSetting.SetCheckButtons(Page::CheckSound);
    sheet.pagePublicSetting.SetCheckRadioMoney(200);
    Open(0);
    ExpectTextsFit(*dialog);
    Screenshot(*dialog, "settings-general");
    sheet.pageView.SetTable(6);
    Open(1);
    ExpectTextsFit(*dialog);
    Screenshot(*dialog, "settings-look");
}

} // namespace
