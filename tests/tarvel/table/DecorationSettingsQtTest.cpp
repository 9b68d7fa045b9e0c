// SPDX-License-Identifier: GPL-3.0-or-later
// The table's settings in the settings file of the display build: the first start with the
// default pictures of the current folder, the user's pictures kept across a write and a read,
// damaged files, pictures that cannot be read or claim huge sizes, the sheet's widgets after
// reading, and a new name from the names dialog as it is stored.
#include "platform/core/MessageLoop.h"
#include "platform/qt/Display.h"
#include "platform/qt/QtDC.h"
#include "platform/qt/QtPicture.h"
#include "tarvel/resources/ResourceIds.h"
#include "tarvel/resources/Resources.h"
#include "tests/qt/TestPictures.h"
#include "tests/tarvel/players/RecordingDC.h"
#include "tests/tarvel/table/SettingsTable.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

using platform::RegistryValue;
using Page = CPagePublicSetting;
using View = CPageView;

namespace {

constexpr const char* kKeyPath = "Software\\Velkor.0\\Comp";

QImage ResourceImage(unsigned id) {
    const auto bytes = TarvelResources().Find(platform::ResourceType::Bitmap, id, 1);
    return QImage::fromData(bytes.data(), static_cast<int>(bytes.size()), "PNG");
}

// The same colour, but for what JPEG and smooth scaling change.
bool Near(QRgb got, QRgb want) {
    return std::abs(qRed(got) - qRed(want)) <= 12 && std::abs(qGreen(got) - qGreen(want)) <= 12 &&
           std::abs(qBlue(got) - qBlue(want)) <= 12;
}

QImage ImageOf(const platform::Picture* picture) {
    const auto* q = dynamic_cast<const platform::qt::QtPicture*>(picture);
    return q ? q->Image() : QImage();
}

class DecorationSettingsQtTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pictures.isValid());
        QFile::remove(SettingsFile());
        std::filesystem::current_path(pictures.path().toStdString());
    }
    void TearDown() override { std::filesystem::current_path(savedFolder); }

    static QString SettingsFile() {
        return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
               "/Velkor.0/Comp.conf";
    }
    static std::unique_ptr<platform::RegistryKey> Key() {
        return platform::RegistryKey::Open(kKeyPath);
    }
    // A picture file of the temporary folder; its full path.
    std::string Picture(const QString& name, const char* format, int w = 40, int h = 30) {
        const QString path = pictures.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(testpictures::Encode(testpictures::Quarters(w, h), format));
        return path.toStdString();
    }
    static void WriteSettingsFile(const QByteArray& contents) {
        QDir().mkpath(QFileInfo(SettingsFile()).path());
        QFile file(SettingsFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(contents);
    }
    // The view's background and table as the view paints them, on white.
    static QImage Paint(CDecoration& table) {
        QImage canvas(800, 600, QImage::Format_RGB32);
        canvas.fill(Qt::white);
        QPainter painter(&canvas);
        {
            platform::qt::QtDC dc(painter, {0, 0, 800, 600});
            table.SetDC(dc);
        }
        return canvas;
    }
    // What a card face down draws: a picture of its own or its back bitmap.
    static const platform::Picture* CardBack(CCard& card) {
        RecordingDC dc;
        card.OnEraseBkgnd(dc);
        return dc.drawn.empty() ? nullptr : dc.drawn.front().picture;
    }
    template <class W = QWidget> W* Control(SettingsTable& view, int id) {
        auto* widget = display.WidgetOf(&view)->findChild<W*>(QString::number(id));
        EXPECT_NE(widget, nullptr) << id;
        return widget;
    }

    platform::MessageLoop loop;
    platform::qt::Display display{loop};
    QTemporaryDir pictures;
    const std::filesystem::path savedFolder = std::filesystem::current_path();
};

TEST_F(DecorationSettingsQtTest, FirstStartTakesTheDefaultPicturesFromTheCurrentFolder) {
    Picture("1.jpg", "JPEG");
    Picture("2.jpg", "JPEG");
    SettingsTable view;
    CDecoration& t = view.table;
    auto key = Key();
    ASSERT_NE(key, nullptr);
    t.ReadSettingFromReg(key.get());

    ASSERT_NE(t.tableImage.picture, nullptr) << "1.jpg of the current folder";
    EXPECT_EQ(t.tableImage.picture->GetSize(), (platform::Size{40, 30}));
    // The back is "Рубашка №1": the user's back picture is not loaded.
    EXPECT_EQ(t.shirtImage.picture, nullptr);
    EXPECT_EQ(TableSettings::Of(t).cardsWithPicture, 0);
    EXPECT_EQ(t.pack.GetShirt(), 37);
    EXPECT_EQ(ImageOf(CardBack(*t.pack.GetCard(0))).isNull(), false);
    // The window tiled with background 1.
    const QImage shot = Paint(t);
    const QImage bg = ResourceImage(kBackgrounds[0]);
    EXPECT_EQ(shot.pixel(5, 5), bg.pixel(5, 5));
    EXPECT_EQ(shot.pixel(790, 590), bg.pixel(790 % bg.width(), 590 % bg.height()));

    // The sheet's widgets, built when it is first opened, show it all.
    EXPECT_EQ(display.WidgetOf(&view)->findChild<QDialog*>(), nullptr);
    t.sheet->ShowWindow(true);
    EXPECT_EQ(display.WidgetOf(&view)->findChild<QTabWidget*>()->currentIndex(), 0);
    EXPECT_TRUE(Control<QRadioButton>(view, Page::IDC_RADIO_MONEY100)->isChecked());
    for (int id : {Page::IDC_CHECK_ANIM, Page::IDC_CHECK_SOUND, Page::IDC_CHECK_REQUESTNAME,
                   Page::IDC_CHECK_CHAT})
        EXPECT_TRUE(Control<QCheckBox>(view, id)->isChecked()) << id;
    EXPECT_FALSE(Control<QCheckBox>(view, Page::IDC_CHECK_OPENCARDS)->isChecked());
    EXPECT_EQ(Control<QListWidget>(view, View::IDC_LIST_SHIRTS)->currentRow(), 0);
    EXPECT_EQ(Control<QListWidget>(view, View::IDC_LIST_TABLES)->currentRow(), 1);
    EXPECT_EQ(Control<QListWidget>(view, View::IDC_LIST_BG)->currentRow(), 0);
    EXPECT_FALSE(Control<QPushButton>(view, View::IDC_SETTABLEIMAGE)->isEnabled());
}

TEST_F(DecorationSettingsQtTest, TheUsersPicturesAndEveryValueSurviveTheFile) {
    const std::string tablePath = Picture("стол.jpg", "JPEG", 120, 80);
    const std::string brushPath = Picture("фон.bmp", "BMP", 32, 32);
    const std::string shirtPath = Picture("рубашка.gif", "GIF", 20, 24);
    {
        SettingsTable view;
        CDecoration& t = view.table;
        auto key = Key();
        t.ReadSettingFromReg(key.get());
        View& look = t.sheet->pageView;
        look.tableImagePath = tablePath;
        t.OnPublicSetting(View::IDC_LIST_TABLES, View::kFileChosen);
        look.brushPath = brushPath;
        t.OnPublicSetting(View::IDC_LIST_BG, View::kFileChosen);
        look.shirtImagePath = shirtPath;
        t.OnPublicSetting(View::IDC_LIST_SHIRTS, View::kFileChosen);
        t.OnPublicSetting(Page::IDC_RADIO_MONEY200, 1);
        t.OnPublicSetting(Page::IDC_CHECK_SOUND, 0);
        t.OnPublicSetting(Page::IDC_CHECK_CHAT, 0);
        t.sheet->activePage = 1;
        t.Player(1).SetName("Ёжик");
        t.nameDlg.userNames = {"Ёжик", "Товарищч"};
        t.WriteSettingToReg(key.get());
    } // closing the key saves the file
    ASSERT_TRUE(QFile::exists(SettingsFile()));

    SettingsTable view;
    CDecoration& t = view.table;
    auto key = Key();
    EXPECT_EQ(key->Read("NumberShirt"), RegistryValue(std::uint32_t{7}));
    t.ReadSettingFromReg(key.get());
    EXPECT_EQ(t.amountMoney, 200);
    EXPECT_FALSE(t.sound);
    EXPECT_FALSE(t.pack.animations.staticSound);
    EXPECT_FALSE(t.chatVisible);
    EXPECT_TRUE(t.requestName);
    EXPECT_EQ(t.Player(1).GetName(), "Ёжик");
    EXPECT_EQ(t.nameDlg.userNames[1], "Товарищч");

    // The back: one picture for all cards, drawn in place of the back bitmap.
    EXPECT_EQ(t.numberShirt, 7);
    ASSERT_NE(t.shirtImage.picture, nullptr);
    EXPECT_EQ(t.shirtImage.picture->GetSize(), (platform::Size{20, 24}));
    const std::shared_ptr<CMyImage> shared = t.pack.GetCard(0)->shirtPicture;
    ASSERT_NE(shared, nullptr);
    for (int k = 0; k < t.pack.GetNumberCardsInPack(); ++k)
        EXPECT_EQ(t.pack.GetCard(k)->shirtPicture, shared) << k;
    EXPECT_EQ(CardBack(*t.pack.GetCard(5)), t.shirtImage.picture.get());

    // The table picture and the user's brush.
    EXPECT_EQ(t.numberTable, 7);
    ASSERT_NE(t.tableImage.picture, nullptr);
    EXPECT_EQ(t.numberBG, 7);
    ASSERT_EQ(t.backgroundBrush.kind, platform::Brush::Kind::Pattern);
    EXPECT_EQ(t.backgroundBrush.pattern.size, (platform::Size{32, 32}));
    const QImage shot = Paint(t);
    const QImage brush = testpictures::Quarters(32, 32);
    for (const QPoint p : {QPoint(5, 5), QPoint(30, 200), QPoint(790, 590)})
        EXPECT_EQ(shot.pixel(p), brush.pixel(p.x() % 32, p.y() % 32)) << p.x() << ", " << p.y();
    const platform::Rect table = t.GetTableRect();
    EXPECT_TRUE(Near(shot.pixel(table.left + 10, table.top + 10), testpictures::kQuarterColors[0]));
    EXPECT_EQ(t.numberTable, 7) << "the picture was drawn";

    // The sheet shows the user's choices, with their picture buttons on.
    t.sheet->ShowWindow(true);
    EXPECT_EQ(display.WidgetOf(&view)->findChild<QTabWidget*>()->currentIndex(), 1);
    EXPECT_TRUE(Control<QRadioButton>(view, Page::IDC_RADIO_MONEY200)->isChecked());
    EXPECT_FALSE(Control<QCheckBox>(view, Page::IDC_CHECK_SOUND)->isChecked());
    for (int id : {View::IDC_LIST_SHIRTS, View::IDC_LIST_TABLES, View::IDC_LIST_BG})
        EXPECT_EQ(Control<QListWidget>(view, id)->currentRow(), 6) << id;
    for (int id : {View::IDC_SETSHIRTIMAGE, View::IDC_SETTABLEIMAGE, View::IDC_SETBRUSHVIEW})
        EXPECT_TRUE(Control<QPushButton>(view, id)->isEnabled()) << id;
}

TEST_F(DecorationSettingsQtTest, ADamagedSettingsFileGivesTheDefaults) {
    const QByteArray files[] = {
        QByteArray("\x00\xff\x13[[[=\x01\n\xfe", 10),
        "[General]\nAmountMoney=dword:abc\nSound=sz:1\nUserName=dword:5\nNumberShirt=hex:zz\n"
        "NumberTable=dword:99999999999\nplayer1=@Invalid()\nTableImage=\n",
        // A number, but no starting capital.
        "[General]\nAmountMoney=dword:3",
    };
    for (const QByteArray& contents : files) {
        SCOPED_TRACE(contents.toStdString());
        WriteSettingsFile(contents);
        SettingsTable view;
        CDecoration& t = view.table;
        auto key = Key();
        t.ReadSettingFromReg(key.get());
        EXPECT_EQ(TableSettings::Of(t), TableSettings::FirstStart());
        EXPECT_EQ(t.Player(1).GetName(), "Товарищч");
        EXPECT_EQ(t.nameDlg.userNames[1], "");
        EXPECT_EQ(t.sheet->pageView.tableImagePath, "1.jpg");
    }
    // A broken section header costs only itself: what follows it is read.
    WriteSettingsFile("[General\nAmountMoney=dword:300\nSound=dword:0\n");
    {
        SettingsTable view;
        auto key = Key();
        view.table.ReadSettingFromReg(key.get());
        EXPECT_EQ(view.table.amountMoney, 300);
        EXPECT_FALSE(view.table.sound);
    }

    // A folder where the file belongs: no key, and a table that still reads and writes.
    QFile::remove(SettingsFile());
    ASSERT_TRUE(QDir().mkpath(SettingsFile()));
    SettingsTable view;
    auto key = Key();
    EXPECT_EQ(key, nullptr);
    view.table.ReadSettingFromReg(key.get());
    EXPECT_EQ(view.table.amountMoney, 100);
    view.table.WriteSettingToReg(key.get());
    QDir(SettingsFile()).removeRecursively();
}

TEST_F(DecorationSettingsQtTest, PicturesThatCannotBeReadLeaveBackBitmapNoTableAndNoFill) {
    QFile(pictures.filePath("пусто.jpg")).open(QIODevice::WriteOnly);
    QDir(pictures.path()).mkdir("кисть.bmp");
    {
        auto key = Key();
        key->Write("NumberShirt", std::uint32_t{7});
        key->Write("ShirtImage", pictures.filePath("нет.gif").toStdString());
        key->Write("NumberTable", std::uint32_t{7});
        key->Write("TableImage", pictures.filePath("пусто.jpg").toStdString());
        key->Write("NumberBG", std::uint32_t{7});
        key->Write("BrushBG", pictures.filePath("кисть.bmp").toStdString());
    }
    SettingsTable view;
    CDecoration& t = view.table;
    auto key = Key();
    t.ReadSettingFromReg(key.get());
    EXPECT_EQ(t.numberShirt, 7);
    EXPECT_EQ(t.shirtImage.picture, nullptr);
    CCard& card = *t.pack.GetCard(0);
    EXPECT_EQ(card.shirtPicture, nullptr);
    EXPECT_EQ(CardBack(card), card.shirtBitmap.picture.get()) << "the back bitmap of shirt 37";
    EXPECT_EQ(t.pack.GetShirt(), 37);
    EXPECT_EQ(t.tableImage.picture, nullptr);
    EXPECT_EQ(t.backgroundBrush.kind, platform::Brush::Kind::Null);

    // Nothing fills the window, and the table turns to "Без стола" at the first paint.
    const QImage first = Paint(t);
    EXPECT_EQ(t.numberTable, 1);
    EXPECT_EQ(first.pixel(5, 5), qRgb(255, 255, 255));
    EXPECT_EQ(first.pixel(400, 300), qRgb(255, 255, 255));
    EXPECT_EQ(Paint(t), first);
}

TEST_F(DecorationSettingsQtTest, PicturesChosenInTheSheetShowAtOnce) {
    SettingsTable view;
    CDecoration& t = view.table;
    auto key = Key();
    t.ReadSettingFromReg(key.get());
    View& look = t.sheet->pageView;

    for (int choice = 1; choice <= 6; ++choice) {
        t.OnPublicSetting(View::IDC_LIST_BG, choice);
        const QImage bg = ResourceImage(kBackgrounds[choice - 1]);
        const QImage shot = Paint(t);
        for (const QPoint p : {QPoint(3, 7), QPoint(700, 20)})
            EXPECT_EQ(shot.pixel(p), bg.pixel(p.x() % bg.width(), p.y() % bg.height()))
                << "background " << choice;
    }
    look.brushPath = Picture("фон.bmp", "BMP", 16, 16);
    t.OnPublicSetting(View::IDC_LIST_BG, View::kFileChosen);
    EXPECT_EQ(Paint(t).pixel(12, 3), testpictures::kQuarterColors[1]);

    t.OnPublicSetting(View::IDC_LIST_SHIRTS, 4);
    look.shirtImagePath = Picture("рубашка.jpg", "JPEG");
    t.OnPublicSetting(View::IDC_LIST_SHIRTS, View::kFileChosen);
    EXPECT_EQ(t.numberShirt, 7);
    ASSERT_NE(t.shirtImage.picture, nullptr);
    for (int k = 0; k < t.pack.GetNumberCardsInPack(); ++k)
        EXPECT_EQ(CardBack(*t.pack.GetCard(k)), t.shirtImage.picture.get()) << k;

    // Another file that cannot be read: every card goes back to the bitmap of back 40.
    look.shirtImagePath = pictures.filePath("нет.jpg").toStdString();
    t.OnPublicSetting(View::IDC_LIST_SHIRTS, 7);
    EXPECT_EQ(t.pack.GetShirt(), 40);
    for (int k = 0; k < t.pack.GetNumberCardsInPack(); ++k) {
        CCard& card = *t.pack.GetCard(k);
        EXPECT_EQ(card.shirtPicture, nullptr) << k;
        EXPECT_EQ(CardBack(card), card.shirtBitmap.picture.get()) << k;
    }

    look.tableImagePath = Picture("стол.bmp", "BMP");
    t.OnPublicSetting(View::IDC_LIST_TABLES, View::kFileChosen);
    EXPECT_EQ(t.numberTable, 7);
    EXPECT_NE(t.tableImage.picture, nullptr);
}

// All screens together in device pixels: no window is larger.
QSize Desktop() {
    QSize most;
    for (const QScreen* screen : QGuiApplication::screens())
        most = most.expandedTo(screen->virtualSize() * screen->devicePixelRatio());
    return most;
}

TEST_F(DecorationSettingsQtTest, PicturesAreKeptNoLargerThanTheyShow) {
    SettingsTable view;
    CDecoration& t = view.table;
    auto key = Key();
    t.ReadSettingFromReg(key.get());
    View& look = t.sheet->pageView;
    const QSize desktop = Desktop();
    ASSERT_FALSE(desktop.isEmpty());
    auto kept = [&](std::string View::*path, int list, const QByteArray& bytes) {
        const QString file = pictures.filePath("картинка");
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
        out.close();
        look.*path = file.toStdString();
        t.OnPublicSetting(list, View::kFileChosen);
        const platform::Picture* picture =
            list == View::IDC_LIST_SHIRTS   ? t.shirtImage.picture.get()
            : list == View::IDC_LIST_TABLES ? t.tableImage.picture.get()
                                            : t.backgroundBrush.pattern.picture.get();
        return ImageOf(picture);
    };

    // Files of a few kilobytes whose headers claim millions of pixels.
    const QByteArray jpeg = testpictures::ClaimSize(
        testpictures::Encode(testpictures::Quarters(64, 48), "JPEG"), "JPEG", 5000, 5000);
    const QByteArray bmp = testpictures::RunLengthBmp(4000, 3000);
    const QSize onCard(142, 192);
    struct Case {
        const char* what;
        std::string View::*path;
        int list;
        const QByteArray& bytes;
        QSize size;
    };
    const Case cases[] = {
        {"jpeg back", &View::shirtImagePath, View::IDC_LIST_SHIRTS, jpeg, onCard},
        {"bmp back", &View::shirtImagePath, View::IDC_LIST_SHIRTS, bmp, onCard},
        {"jpeg table", &View::tableImagePath, View::IDC_LIST_TABLES, jpeg,
         QSize(5000, 5000).boundedTo(desktop)},
        {"bmp table", &View::tableImagePath, View::IDC_LIST_TABLES, bmp,
         QSize(4000, 3000).boundedTo(desktop)},
        {"jpeg background", &View::brushPath, View::IDC_LIST_BG, jpeg,
         QSize(5000, 5000).boundedTo(desktop)},
        {"bmp background", &View::brushPath, View::IDC_LIST_BG, bmp,
         QSize(4000, 3000).boundedTo(desktop)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kept(c.path, c.list, c.bytes).size(), c.size) << c.what;

    // A real picture larger than the desktop: the table shows all of it, the background the
    // part at its top left, each as it did when the whole picture was kept.
    const QByteArray large = testpictures::Encode(
        testpictures::Quarters(desktop.width() * 2, desktop.height() * 2), "PNG");
    const QImage table = kept(&View::tableImagePath, View::IDC_LIST_TABLES, large);
    ASSERT_EQ(table.size(), desktop);
    for (int q = 0; q < 4; ++q) {
        const QPoint middle(desktop.width() * (1 + 2 * (q % 2)) / 4,
                            desktop.height() * (1 + 2 * (q / 2)) / 4);
        EXPECT_TRUE(Near(table.pixel(middle), testpictures::kQuarterColors[q])) << "quarter " << q;
    }
    const QImage background = kept(&View::brushPath, View::IDC_LIST_BG, large);
    ASSERT_EQ(background.size(), desktop);
    EXPECT_EQ(background.pixel(desktop.width() - 1, desktop.height() - 1) | 0xFF000000u,
              testpictures::kQuarterColors[0]);
    EXPECT_EQ(Paint(t).pixel(790, 590), testpictures::kQuarterColors[0]);
}

TEST_F(DecorationSettingsQtTest, ANewNameFromTheDialogIsStoredBeforeTheOlderOnes) {
    {
        auto key = Key();
        for (const auto& [name, text] :
             {std::pair{"player1", "Аня"}, {"player2", "Борис"}, {"player3", "Вика"}})
            key->Write(name, std::string(text));
    }
    SettingsTable view;
    CDecoration& t = view.table;
    auto key = Key();
    t.ReadSettingFromReg(key.get());

    QTimer type;
    QObject::connect(&type, &QTimer::timeout, [] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || dialog->windowTitle() != CNameDlg::kCaption)
            return;
        auto* combo = dialog->findChild<QComboBox*>(QString::number(CNameDlg::IDC_COMBO_NAME));
        ASSERT_NE(combo, nullptr);
        combo->setEditText("Новый");
        for (QPushButton* button : dialog->findChildren<QPushButton*>())
            if (button->text() == "OK")
                button->click();
    });
    type.start(5);
    t.SetPlayersName();
    type.stop();
    ASSERT_EQ(t.Player(1).GetName(), "Новый");
    t.WriteSettingToReg(key.get());
    key.reset();

    key = Key();
    EXPECT_EQ(key->Read("UserName"), RegistryValue(std::string("Новый")));
    const char* want[] = {"Новый", "Товарищч", "Аня", "Борис", "Вика"};
    for (std::size_t n = 0; n < std::size(want); ++n)
        EXPECT_EQ(key->Read("player" + std::to_string(n)), RegistryValue(std::string(want[n])))
            << n;
    EXPECT_EQ(key->Read("player5"), std::nullopt);
}

} // namespace
