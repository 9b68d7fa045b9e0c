// SPDX-License-Identifier: GPL-3.0-or-later
// The table on the display: the seven table styles as painted, the fallback of a picture that
// cannot be drawn, the message window asked for from game steps, the names dialog, the help,
// screenshots of a dealt table, and every animation running at once from workers.
#include "platform/core/MessageLoop.h"
#include "platform/qt/Display.h"
#include "platform/qt/QtDC.h"
#include "platform/qt/QtPicture.h"
#include "tarvel/dialogs/BoxAnswer.h"
#include "tarvel/resources/ResourceIds.h"
#include "tarvel/resources/Resources.h"
#include "tarvel/table/Decoration.h"
#include "tests/qt/BoxAnswerer.h"
#include "tests/qt/TestPictures.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

using platform::Point;
using platform::Rect;

namespace {

constexpr QRgb kSlotColor = qRgb(160, 220, 160);

// The game view as the programs make it: the table paints its background and lays itself out
// on every resize, with the message line in the middle.
class TableView : public platform::Wnd {
public:
    bool OnEraseBkgnd(platform::DC& dc) override {
        if (table) {
            table->SetDC(dc);
            table->messageLine.Draw(dc);
        }
        return true;
    }
    void OnSize(int cx, int cy) override {
        if (!table)
            return;
        table->OnSize(cx, cy);
        const int h = table->messageLine.GetTextRect().Height();
        table->messageLine.SetPos(cx / 2, cy / 2 - h / 2 - 4, 1);
    }
    void OnTimer(std::uintptr_t id) override {
        if (table)
            table->messageLine.OnTimer(id);
    }
    CDecoration* table = nullptr;
};

QImage ResourceImage(unsigned id) {
    const auto bytes = TarvelResources().Find(platform::ResourceType::Bitmap, id, 1);
    return QImage::fromData(bytes.data(), static_cast<int>(bytes.size()), "PNG");
}

// The ids of this process's threads.
std::set<std::string> ThreadIds() {
    std::set<std::string> ids;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
        ids.insert(task.path().filename().string());
    return ids;
}

std::time_t KnownSecond() {
    return 1700000000;
}

class DecorationQtTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(view.CreateWnd(nullptr, {0, 0, 800, 600}));
        view.table = &table;
        table.numberPlayers = 4;
        table.InitDecoration(&view, false);
        view.OnSize(800, 600);
        display.WidgetOf(&view)->show();
    }
    void TearDown() override { CDecoration::helpFileName = "Velkor.html"; }

    // The user's table picture: a 120 x 80 picture of four colours, from a file that stays
    // for the test.
    void LoadQuartersAsTablePicture() {
        const QString picture = pictures.filePath("table.bmp");
        QFile file(picture);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(testpictures::Encode(testpictures::Quarters(120, 80), "BMP"));
        file.close();
        ASSERT_TRUE(platform::SUCCEEDED(table.tableImage.LoadFileImage(picture.toStdString())));
    }

    QImage Shot() {
        loop.ProcessPending();
        return display.WidgetOf(&view)->grab().toImage();
    }

    static void Save(const QImage& shot, const QString& name) {
        QDir().mkpath(VELKOR_SCREENSHOT_DIR);
        EXPECT_TRUE(shot.save(QString(VELKOR_SCREENSHOT_DIR "/") + name));
    }

    static int CountColor(const QImage& shot, const Rect& r, QRgb color) {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                n += shot.pixel(x, y) == color;
        return n;
    }

    // The slot outline of a card laid at p with the table card size.
    Rect Outline(int suit, int rank) const {
        const Point p = table.GetTableCardsPos(suit, rank);
        const platform::Size s = table.GetTableCardSize();
        return {p.x - 1, p.y - 1, p.x + s.cx + 2, p.y + s.cy + 2};
    }

    platform::MessageLoop loop;
    platform::qt::Display display{loop};
    TableView view;
    CDecoration table;
    BoxAnswerer answerer;
    const QTemporaryDir pictures;
};

TEST_F(DecorationQtTest, SetUpWithoutPlayersWarnsAndGoesOn) {
    TableView other;
    ASSERT_TRUE(other.CreateWnd(nullptr, {0, 0, 640, 480}));
    CDecoration t;
    t.InitDecoration(&other, true);
    ASSERT_EQ(answerer.texts.size(), 1u);
    EXPECT_EQ(answerer.texts[0].toStdString(),
              "Инициализация количества игроков должна быть перед CDecoration::SetParent");
    EXPECT_EQ(t.pack.GetNumberCardsInPack(), 36) << "set-up goes on";
    EXPECT_NE(t.messageWindow, nullptr);
    EXPECT_EQ(t.GetPlayersCardPos(1, 3, 0), (Point{100, 100}));
    ASSERT_EQ(answerer.texts.size(), 2u);
    EXPECT_EQ(answerer.texts[1].toStdString(), "Ошибка - количество игроков меньше 1!");
}

// 800 x 600 gives table cards of 60 x 81: the table runs from (114, 118) to (686, 478).
TEST_F(DecorationQtTest, SevenTableStyles) {
    ASSERT_EQ(table.GetTableRect(), (Rect{114, 118, 686, 478}));
    const Rect tableRect = table.GetTableRect();
    const Rect outline = Outline(2, 6);
    ASSERT_NO_FATAL_FAILURE(LoadQuartersAsTablePicture());

    for (int style = 1; style <= 7; ++style) {
        SCOPED_TRACE(testing::Message() << "style " << style);
        table.numberTable = style;
        const QImage shot = Shot();
        Save(shot, QString("table-style-%1.png").arg(style));
        EXPECT_EQ(table.numberTable, style);
        const int slotPixels = CountColor(shot, tableRect, kSlotColor);
        // The outline of slot (2, 6): its four sides, and nothing just outside them.
        const bool outlined = shot.pixel(outline.left, outline.top + 40) == kSlotColor &&
                              shot.pixel(outline.right - 1, outline.top + 40) == kSlotColor &&
                              shot.pixel(outline.left + 30, outline.top) == kSlotColor &&
                              shot.pixel(outline.left + 30, outline.bottom - 1) == kSlotColor;
        EXPECT_EQ(outlined, style == 2 || style == 3);
        const Rect inside{outline.left + 2, outline.top + 2, outline.right - 2, outline.bottom - 2};
        EXPECT_EQ(CountColor(shot, inside, kSlotColor) > 20, style == 3) << "the rank letter";
        if (style == 1 || style >= 4) {
            EXPECT_EQ(slotPixels, 0);
        }
        if (style >= 4 && style <= 6) {
            const QImage cloth = ResourceImage(kClothGreen + static_cast<unsigned>(style - 4));
            ASSERT_FALSE(cloth.isNull());
            for (const QPoint p : {QPoint(300, 300), QPoint(120, 125), QPoint(680, 470)})
                EXPECT_EQ(shot.pixel(p), cloth.pixel(p.x() % cloth.width(), p.y() % cloth.height()))
                    << p.x() << ", " << p.y();
            EXPECT_EQ(shot.pixel(tableRect.left, 300), qRgb(0, 0, 0)) << "outlined";
            EXPECT_EQ(shot.pixel(400, tableRect.bottom - 1), qRgb(0, 0, 0)) << "outlined";
            EXPECT_NE(shot.pixel(tableRect.left, tableRect.top), qRgb(0, 0, 0))
                << "the corner is curved";
        }
        if (style == 7) {
            // Stretched into the table, each quarter in its place, framed in yellow.
            const int midX = (tableRect.left + tableRect.right) / 2;
            const int midY = (tableRect.top + tableRect.bottom) / 2;
            EXPECT_EQ(shot.pixel(midX - 100, midY - 80), testpictures::kQuarterColors[0]);
            EXPECT_EQ(shot.pixel(midX + 100, midY - 80), testpictures::kQuarterColors[1]);
            EXPECT_EQ(shot.pixel(midX - 100, midY + 80), testpictures::kQuarterColors[2]);
            EXPECT_EQ(shot.pixel(tableRect.left, midY), qRgb(255, 255, 0));
            EXPECT_EQ(shot.pixel(tableRect.right - 1, midY - 80), qRgb(255, 255, 0));
            EXPECT_EQ(shot.pixel(midX - 100, tableRect.bottom - 1), qRgb(255, 255, 0));
        }
    }
}

// Qt's raster engine hands a large pattern fill to a pool of its own threads, one a core, kept
// for 30 s after: every background, under every table style, is painted without starting one,
// so that a program at rest has only its own threads. A bitmap of an odd size shows that the
// pattern still runs on from the window's corner.
TEST_F(DecorationQtTest, EveryBackgroundAndTableIsPaintedWithoutAnotherThread) {
    ASSERT_NO_FATAL_FAILURE(LoadQuartersAsTablePicture());
    const QImage tile = testpictures::Quarters(37, 23).convertToFormat(QImage::Format_RGB32);
    const std::set<std::string> threads = ThreadIds();
    for (int background = 1; background <= 7; ++background) {
        SCOPED_TRACE(testing::Message() << "background " << background);
        if (background == 7) {
            table.backgroundBrush = platform::Brush::Pattern(
                {{tile.width(), tile.height()}, std::make_shared<platform::qt::QtPicture>(tile)});
        } else {
            table.SetBackground(background);
            ASSERT_EQ(table.numberBG, background);
        }
        for (int style = 1; style <= 7; ++style) {
            table.numberTable = style;
            QImage shot(800, 600, QImage::Format_RGB32);
            {
                QPainter painter(&shot);
                platform::qt::QtDC dc(painter, {0, 0, 800, 600});
                table.SetDC(dc);
            }
            if (style == 2)
                Save(shot, QString("table-background-%1.png").arg(background));
            if (background == 7 && style == 1) {
                // Between the table and the window's edges, where no label is.
                for (int y = 0; y < 600; ++y)
                    for (const int x : {0, 57, 113, 686, 750, 799})
                        ASSERT_EQ(shot.pixel(x, y), tile.pixel(x % 37, y % 23)) << x << ", " << y;
            }
        }
    }
    EXPECT_EQ(ThreadIds(), threads);
}

TEST_F(DecorationQtTest, RankLetterIsCentredInItsOutline) {
    table.numberTable = 3;
    ASSERT_EQ(table.GetTableCardSize(), (platform::Size{60, 81}));
    const Rect outline = Outline(2, 6);
    EXPECT_EQ(outline.GetSize(), (platform::Size{63, 84}));
    EXPECT_EQ(outline.TopLeft(), table.GetTableCardsPos(2, 6) - Point({1, 1}));
    const QImage shot = Shot();
    Save(shot.copy(outline.left - 4, outline.top - 4, outline.Width() + 8, outline.Height() + 8),
         "table-slot-2-6.png");
    // The letter's pixels, inside the outline.
    int left = outline.right, right = outline.left, top = outline.bottom, bottom = outline.top;
    for (int y = outline.top + 2; y < outline.bottom - 2; ++y) {
        for (int x = outline.left + 2; x < outline.right - 2; ++x) {
            if (shot.pixel(x, y) != kSlotColor)
                continue;
            left = std::min(left, x);
            right = std::max(right, x + 1);
            top = std::min(top, y);
            bottom = std::max(bottom, y + 1);
        }
    }
    ASSERT_LT(left, right) << "a letter is drawn";
    EXPECT_NEAR((left + right) / 2.0, (outline.left + outline.right) / 2.0, 2.0);
    EXPECT_NEAR((top + bottom) / 2.0, (outline.top + outline.bottom) / 2.0, 6.0);
    EXPECT_GT(bottom - top, 20) << "a letter of a 40 pixel font";
    EXPECT_GT(right - left, 12);
}

TEST_F(DecorationQtTest, UnreadablePictureFallsBackToNoTableOnTheNextPaint) {
    table.numberTable = 1;
    const QImage noTable = Shot();
    table.numberTable = 7;
    table.tableImage.LoadFileImage("/nonexistent/table.jpg");
    const unsigned invalidated = view.GetInvalidateCount();
    const QImage first = Shot();
    EXPECT_EQ(table.numberTable, 1);
    EXPECT_GT(view.GetInvalidateCount(), invalidated) << "the view is painted again";
    const Rect t = table.GetTableRect();
    const QPoint inside((t.left + t.right) / 2, (t.top + t.bottom) / 2);
    EXPECT_NE(first.pixel(inside), noTable.pixel(inside)) << "the table area was left unpainted";
    EXPECT_EQ(first.pixel(50, 300), noTable.pixel(50, 300)) << "the background around it was";
    const QImage next = Shot();
    EXPECT_EQ(next, noTable);
    EXPECT_EQ(table.numberTable, 1);
}

TEST_F(DecorationQtTest, AMessageFromAStepReplacesTheOneShown) {
    answerer.on = false;
    std::atomic<int> first{-1}, second{-1};
    std::thread one([&] { first = table.MessageWnd("Сдать карты заново!", 4); });
    ASSERT_TRUE(QTest::qWaitFor(
        [] { return OpenBox() && LabelText(*OpenBox()) == "Сдать карты заново!"; }, 10000));
    EXPECT_EQ(first, -1) << "the step waits";
    std::thread two([&] {
        second = table.MessageWnd("Начать новую партию?\nДанная партия будет прервана!", 16);
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return first != -1; }, 10000));
    EXPECT_EQ(first, 0) << "ended by the new message";
    ASSERT_TRUE(QTest::qWaitFor(
        [] { return OpenBox() && LabelText(*OpenBox()).startsWith("Начать"); }, 10000));
    QDialog* box = OpenBox();
    EXPECT_NE(Button(*box, "Да"), nullptr);
    Save(box->grab().toImage(), "table-message-two-lines.png");
    QTest::mouseClick(Button(*box, "Нет"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return second != -1; }, 10000));
    EXPECT_EQ(second, 2);
    one.join();
    two.join();

    // A deal that stands closes a message still shown.
    std::atomic<int> third{-1};
    std::thread three([&] { third = table.MessageWnd("Ждём", 8); });
    ASSERT_TRUE(QTest::qWaitFor([] { return OpenBox() != nullptr; }, 10000));
    table.pack.CardsToPack();
    for (int k = 0; k < 36; ++k) {
        table.pack.GetCard(k)->state = CCard::kInHand;
        table.pack.GetCard(k)->owner = k % 4 + 1;
    }
    EXPECT_FALSE(table.Check4Nine4Tuz());
    EXPECT_EQ(OpenBox(), nullptr) << "closed on the display's thread at once";
    ASSERT_TRUE(QTest::qWaitFor([&] { return third != -1; }, 10000));
    EXPECT_EQ(third, 0);
    three.join();
}

TEST_F(DecorationQtTest, MissingHelpIsShownInTheMessageWindow) {
    CDecoration::helpFileName = "НетТакойСправки.html";
    table.HelpApp();
    ASSERT_EQ(answerer.texts.size(), 1u);
    EXPECT_EQ(answerer.texts[0], "Файл справки не найден!");
}

TEST_F(DecorationQtTest, NamesDialogRenamesTheUserAndKeepsTheHistory) {
    table.Player(1).SetName("Кирилл");
    table.nameDlg.userNames[1] = "Пётр";
    table.nameDlg.userNames[2] = "Оля";
    struct Case {
        const char* typed;
        const char* name;
        std::array<std::string, 4> history;
    };
    const Case cases[] = {
        {"Кирилл", "Кирилл", {"Кирилл", "Пётр", "Оля", ""}},
        {"Оля", "Оля", {"Оля", "Кирилл", "Пётр", ""}},
    };
    answerer.on = false;
    for (const Case& c : cases) {
        QTimer type;
        QObject::connect(&type, &QTimer::timeout, [&] {
            QDialog* dialog = OpenBox();
            if (!dialog || dialog->windowTitle() != CNameDlg::kCaption)
                return;
            auto* combo = dialog->findChild<QComboBox*>(QString::number(CNameDlg::IDC_COMBO_NAME));
            combo->setEditText(c.typed);
            Button(*dialog, "OK")->click();
        });
        type.start(5);
        table.SetPlayersName();
        EXPECT_EQ(table.Player(1).GetName(), c.name);
        for (std::size_t k = 0; k < c.history.size(); ++k)
            EXPECT_EQ(table.nameDlg.userNames[k], c.history[k]) << c.typed << " " << k;
    }
}

// The table as a player sees it: four hands dealt, money on every seat and in the bank.
TEST_F(DecorationQtTest, ScreenshotsOfADealtTable) {
    const CPack::SecondsClock saved = CPack::secondsClock;
    CPack::secondsClock = KnownSecond;
    const char* names[] = {"Товарищч", "Яна", "Пётр", "Оля"};
    const int money[] = {100, 250, 40, 1200};
    for (int s = 1; s <= 4; ++s) {
        table.Player(s).SetName(names[s - 1]);
        table.Player(s).SetMoney(money[s - 1]);
    }
    table.bank.SetMoney(70);
    table.messageLine.SetText("Ваш ход!");
    table.pack.CardsToPack();
    table.pack.ShufflePack();
    table.DoDistr(1);
    CPack::secondsClock = saved;
    for (const auto& [cx, cy] : {std::pair{800, 600}, std::pair{1024, 768}}) {
        // Sized as the user sizes the window: the view follows its widget.
        display.WidgetOf(&view)->resize(cx, cy);
        const QImage shot = Shot();
        ASSERT_EQ(shot.size(), QSize(cx, cy));
        Save(shot, QString("table-%1x%2.png").arg(cx).arg(cy));
        // Seat 1's stack of 100 stands under its name; the bank's barrel in its corner.
        const QWidget* stack = display.WidgetOf(table.Player(1).moneyStack.get());
        EXPECT_TRUE(stack->isVisible());
        EXPECT_EQ(display.WidgetOf(&table.bank)->pos(), QPoint(10, cy - 54));
    }
}

// Steps on the loop fly the coin, blink the bank, move cards and show messages side by side,
// as a game's do, while the display paints and answers the boxes.
TEST_F(DecorationQtTest, StepsAnimateSideBySideWhileTheDisplayPaints) {
    int running = 3;
    const auto coins = [&]() -> CStep {
        for (int seat = 1; seat <= 4; ++seat) {
            co_await table.CoinToBank(seat);
            co_await table.CoinToPlayer(seat);
        }
        --running;
    };
    const auto cards = [&]() -> CStep {
        for (int k = 0; k < 12; ++k) {
            CCard* card = table.pack.GetCard(k);
            card->BringToTop();
            co_await card->Glide(100 + 20 * k, 200, k % 2 == 0);
            co_await card->TurnOver(true, 60, 81);
        }
        --running;
    };
    const auto boxes = [&]() -> CStep {
        for (int k = 0; k < 3; ++k) {
            table.Player(k + 1).SetMoney(10 * k);
            CBoxAnswer answer(*table.messageWindow,
                              {"Сдать карты заново!", CMessageBox::kOneButton});
            co_await answer;
            table.bank.BankGameAnim();
        }
        --running;
    };
    std::vector<CStep> steps;
    steps.push_back(coins());
    steps.push_back(cards());
    steps.push_back(boxes());
    for (CStep& step : steps)
        step.Start(loop);
    int frames = 0;
    const bool finished = QTest::qWaitFor(
        [&] {
            display.WidgetOf(&view)->grab();
            ++frames;
            return running == 0 && table.coin.staticCountProcess == 0 &&
                   table.bank.staticCountProcess == 0;
        },
        30000);
    loop.ProcessPending();
    ASSERT_TRUE(finished);
    EXPECT_GT(frames, 10);
    EXPECT_EQ(answerer.texts.size(), 3u);
    EXPECT_FALSE(display.WidgetOf(&table.coin)->isVisible());
    EXPECT_EQ(display.WidgetOf(&table.coin)->pos(), QPoint(745 - 11, 39 + 33))
        << "ends on seat 4's stack";
    const Rect card = table.pack.GetCard(11)->GetWindowRect();
    EXPECT_EQ(display.WidgetOf(table.pack.GetCard(11))->geometry(),
              QRect(card.left, card.top, card.Width(), card.Height()));
}

} // namespace
