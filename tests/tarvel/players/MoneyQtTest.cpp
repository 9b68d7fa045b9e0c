// SPDX-License-Identifier: GPL-3.0-or-later
// The money displays and the coin on the display: their pictures and shapes, what their
// paint draws during a blink and a spin, a game step flying the coin while Qt paints, and
// screenshots of a table with every display on it and of a spin and a blink held midway.
#include "platform/core/Desktop.h"
#include "platform/core/MessageLoop.h"
#include "platform/qt/Display.h"
#include "platform/qt/QtDC.h"
#include "platform/qt/QtPicture.h"
#include "tarvel/Step.h"
#include "tarvel/dialogs/Utilities.h"
#include "tarvel/players/BankGame.h"
#include "tarvel/players/Money.h"
#include "tarvel/players/Player.h"
#include "tarvel/resources/Resources.h"
#include "tests/Pace.h"
#include "tests/tarvel/players/MoneyTesting.h"

#include <QDir>
#include <QEventLoop>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <array>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

using platform::Rect;
using platform::Region;
using platform::Wnd;
using platform::WndChange;

namespace {

constexpr QRgb kMarker = 0xFFFF00FF; // what the surface held before the window painted

QImage Picture(unsigned id) {
    const platform::Bitmap bitmap = platform::LoadBitmap(TarvelResources(), id);
    const auto* picture = dynamic_cast<const platform::qt::QtPicture*>(bitmap.picture.get());
    return picture ? picture->Image() : QImage();
}

// The window's paint on a surface of its size, on the calling thread.
QImage Painted(Wnd& wnd) {
    const platform::Size size = wnd.GetSize();
    QImage image(size.cx, size.cy, QImage::Format_ARGB32);
    image.fill(kMarker);
    QPainter painter(&image);
    {
        platform::qt::QtDC dc(painter, {0, 0, size.cx, size.cy});
        wnd.OnPaint(dc);
    }
    painter.end();
    return image;
}

// A picture drawn at (0, 0) onto the marker, as the window should show it.
QImage Expected(const QImage& picture, QSize size) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(kMarker);
    QPainter painter(&image);
    painter.drawImage(QRect(QPoint(0, 0), size), picture);
    painter.end();
    return image;
}

// Paints a window at every repaint it asks for, as it asks, and passes every
// change on to the display.
class PaintCatcher : public platform::WndObserver {
public:
    explicit PaintCatcher(platform::qt::Display& display) : display(display) {
        Wnd::SetObserver(this);
    }
    ~PaintCatcher() override { Wnd::SetObserver(&display); }
    void OnWndChanged(Wnd& wnd, WndChange what) override {
        display.OnWndChanged(wnd, what);
        if (&wnd != watched || what != WndChange::Paint)
            return;
        paints.push_back(Painted(wnd));
        states.push_back(state ? state() : 0);
    }

    platform::qt::Display& display;
    Wnd* watched = nullptr;
    std::function<int()> state; // what the window was doing at each paint
    std::vector<QImage> paints;
    std::vector<int> states;
};

// Runs Qt's event loop, which pumps the message loop, until done holds.
bool Spin(const std::function<bool()>& done) {
    QEventLoop events;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (done())
            events.quit();
    });
    poll.start(1);
    QTimer::singleShot(10000, &events, &QEventLoop::quit);
    events.exec();
    return done();
}

class MoneyQtTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(view.CreateWnd(nullptr, {0, 0, 800, 600})); }

    platform::MessageLoop loop;
    platform::qt::Display display{loop};
    Wnd view;
};

TEST_F(MoneyQtTest, EveryStackHasA68By60PictureSeenThroughItsShape) {
    CBankPlayer stack;
    ASSERT_EQ(stack.InitBankPlayer(&view), 1);
    stack.Show(true);
    for (int money = 10; money <= 1200; money += 10) {
        stack.SetMoney(money);
        const platform::Bitmap picture = stack.GetPicture();
        EXPECT_EQ(picture.size, (platform::Size{68, 60})) << money;
        ASSERT_TRUE(picture.picture) << money;
        const std::optional<Region> shape = stack.GetWindowRgn();
        ASSERT_TRUE(shape && !shape->IsEmpty()) << money;
        const Rect bounds = shape->Bounds();
        EXPECT_TRUE(bounds.left >= 0 && bounds.top >= 0 && bounds.right <= 68 &&
                    bounds.bottom <= 60)
            << money;
        EXPECT_TRUE(display.WidgetOf(&stack)->isVisible()) << money;
    }
    for (const int money : {0, -10, 15, 1210}) {
        stack.SetMoney(money);
        EXPECT_EQ(stack.GetPictureId(), 3000u) << money;
        ASSERT_TRUE(stack.GetWindowRgn().has_value()) << money;
        EXPECT_TRUE(stack.GetWindowRgn()->IsEmpty()) << money;
        EXPECT_FALSE(display.WidgetOf(&stack)->isVisible()) << money << ": nothing is seen";
    }
}

TEST_F(MoneyQtTest, StackPaintsThePictureOfItsAmount) {
    CBankPlayer stack;
    ASSERT_EQ(stack.InitBankPlayer(&view), 1);
    for (const auto& [money, picture] : {std::pair{10, 1015u}, std::pair{240, 1023u},
                                         std::pair{390, 3380u}, std::pair{1200, 4200u}}) {
        stack.SetMoney(money);
        EXPECT_EQ(Painted(stack), Expected(Picture(picture), {68, 60})) << money;
    }
}

TEST_F(MoneyQtTest, BankShowsTheBarrelWithItsAmountAndOnlyTheGlitterDuringABlink) {
    CBankGame bank;
    ASSERT_EQ(bank.InitBankGame(&view), 1);
    EXPECT_TRUE(display.WidgetOf(&bank)->isVisible());
    EXPECT_EQ(bank.GetPictureSize(), (platform::Size{60, 49}));
    bank.SetMoney(120);
    const QImage barrel = Expected(Picture(1002), {60, 49});
    const QImage normal = Painted(bank);
    const Rect measured = bank.moneyLabel.GetTextRect();
    // Glyphs may reach a little past the measured line.
    const Rect text{measured.left - 2, measured.top - 2, measured.right + 2, measured.bottom + 2};
    int written = 0;
    for (int y = 0; y < 49; ++y)
        for (int x = 0; x < 60; ++x) {
            const bool inText = text.PtInRect({x, y});
            if (normal.pixel(x, y) != barrel.pixel(x, y)) {
                EXPECT_TRUE(inText) << x << ", " << y << " changed outside the amount";
                ++written;
            }
        }
    EXPECT_GT(written, 20) << "the amount is written on the barrel";

    PaintCatcher catcher(display);
    catcher.watched = &bank;
    catcher.state = [&] { return bank.animating ? 1 : 0; };
    bank.BankGameAnim();
    ASSERT_TRUE(Spin([&] { return bank.staticCountProcess == 0; }));
    ASSERT_EQ(catcher.paints.size(), 2u);
    EXPECT_EQ(catcher.states, (std::vector<int>{1, 0}));
    EXPECT_EQ(catcher.paints[0], Expected(Picture(1007), {60, 49})) << "the glitter alone";
    EXPECT_EQ(catcher.paints[1], normal) << "the barrel and the amount again";
    EXPECT_NE(Picture(1007), Picture(1002));
    EXPECT_EQ(bank.GetWindowRgn(), Shape(1000));
}

TEST_F(MoneyQtTest, SpinPaintsEachFrameThroughItsEllipseAndRestsFaceUp) {
    CMoney coin;
    coin.InitMoney(&view);
    PaintCatcher catcher(display);
    catcher.watched = &coin;
    catcher.state = [&] { return coin.GetFrame(); };
    coin.RotateMoney();
    ASSERT_TRUE(Spin([&] { return catcher.paints.size() >= 7; }));
    coin.StopRotate();
    ASSERT_TRUE(Spin([&] { return coin.staticCountProcess == 0; }));

    const unsigned pictures[] = {134, 136, 137, 138, 137, 136};
    // Rows each frame's shape spans: the coin turns about its horizontal axis.
    const std::pair<int, int> rows[] = {{0, 16}, {3, 14}, {4, 12}, {6, 9}, {4, 12}, {3, 14}};
    const unsigned shapes[] = {144, 145, 146, 147, 146, 145};
    for (int f = 0; f < 6; ++f) {
        const std::optional<Region> shape = Shape(shapes[f]);
        ASSERT_TRUE(shape && !shape->IsEmpty()) << "frame " << f;
        EXPECT_EQ(shape->Bounds(), (Rect{0, rows[f].first, 16, rows[f].second})) << "frame " << f;
    }
    const std::size_t spun = catcher.paints.size() - 1; // the last is StopRotate's
    for (std::size_t i = 0; i < spun; ++i) {
        const int f = catcher.states[i];
        EXPECT_EQ(f, static_cast<int>(i % 6));
        EXPECT_EQ(catcher.paints[i], Expected(Picture(pictures[f]), {16, 16})) << "paint " << i;
    }
    EXPECT_EQ(catcher.paints.back(), Expected(Picture(134), {16, 16})) << "resting, face up";
    EXPECT_EQ(coin.GetWindowRgn(), Shape(144));
}

// The table's own paint: a cloth and the players' labels.
class Table : public Wnd {
public:
    bool OnEraseBkgnd(platform::DC& dc) override {
        dc.FillSolidRect(GetClientRect(), platform::RGB(0, 100, 40));
        for (CPlayer& p : players)
            p.SetDC(dc);
        return true;
    }
    std::array<CPlayer, 4> players;
};

TEST_F(MoneyQtTest, TableWithPlayersBankAndCoin) {
    Table table;
    ASSERT_TRUE(table.CreateWnd(nullptr, {0, 0, 640, 480}));
    const std::array<platform::Point, 4> seats = {
        platform::Point{320, 380}, {80, 180}, {320, 20}, {560, 180}};
    const std::array<const char*, 4> names = {"Кирилл", "Товарищ", "Яна", "Борис"};
    const std::array<int, 4> money = {150, 400, 1200, 0};
    for (int i = 0; i < 4; ++i) {
        CPlayer& p = table.players[i];
        p.SetParent(&table);
        p.SetName(names[i]);
        p.SetMoney(money[i]);
        p.SetPos(seats[i]);
        p.Show(true);
    }
    CBankGame bank;
    bank.InitBankGame(&table);
    bank.SetPos(10, 480 - 54);
    bank.SetMoney(120);
    CMoney coin;
    coin.InitMoney(&table);
    coin.StopRotate();
    coin.SetMoneyPos(309, 360);
    coin.ShowWindow(true);

    QWidget* widget = display.WidgetOf(&table);
    widget->show();
    loop.ProcessPending();
    const QRect stack = display.WidgetOf(table.players[0].moneyStack.get())->geometry();
    EXPECT_EQ(stack, QRect(286, 415, 68, 60));
    const QImage shot = widget->grab().toImage();
    const QString dir = VELKOR_SCREENSHOT_DIR;
    QDir().mkpath(dir);
    EXPECT_TRUE(shot.save(dir + "/money-table.png"));
    EXPECT_NE(shot.pixel(320, 440), QColor(0, 100, 40).rgb()) << "seat 1's stack is drawn";
    EXPECT_EQ(shot.pixel(560 - 30, 240), QColor(0, 100, 40).rgb()) << "seat 4 has no stack";
}

// A game step on the loop flies the coin and blinks the bank while Qt repaints everything:
// the widgets end where the windows are.
CStep Rounds(Table& table, CBankGame& bank, CMoney& coin) {
    for (int round = 0; round < 4; ++round) {
        coin.RotateMoney();
        coin.SetMoneyPos(309, 413);
        coin.ShowWindow(true);
        co_await coin.Fly(309, 355);
        coin.StopRotate();
        co_await coin.FlyAndLand(32, 416);
        coin.ShowWindow(false);
        bank.BankGameAnim();
        bank.SetMoney(10 * (round + 1));
        table.players[0].SetMoney(100 - 10 * round);
    }
}

TEST_F(MoneyQtTest, StepFliesTheCoinWhileQtPaints) {
    Table table;
    ASSERT_TRUE(table.CreateWnd(nullptr, {0, 0, 640, 480}));
    for (CPlayer& p : table.players) {
        p.SetParent(&table);
        p.Show(true);
    }
    table.players[0].SetPos({320, 380});
    CBankGame bank;
    bank.InitBankGame(&table);
    bank.SetPos(10, 426);
    CMoney coin;
    coin.InitMoney(&table);
    display.WidgetOf(&table)->show();

    CStep step = Rounds(table, bank, coin);
    step.Start(loop);
    QEventLoop events;
    QTimer paint;
    int frames = 0;
    QObject::connect(&paint, &QTimer::timeout, [&] {
        display.WidgetOf(&table)->grab();
        ++frames;
        if (step.Done() && coin.staticCountProcess == 0 && bank.staticCountProcess == 0)
            events.quit();
    });
    paint.start(4);
    QTimer::singleShot(30000, &events, &QEventLoop::quit);
    events.exec();
    loop.ProcessPending();
    ASSERT_TRUE(step.Done());
    step.Rethrow();
    EXPECT_GT(frames, 10);
    EXPECT_EQ(display.WidgetOf(&coin)->pos(), QPoint(32, 416));
    EXPECT_FALSE(display.WidgetOf(&coin)->isVisible());
    EXPECT_EQ(bank.moneyLabel.GetText(), "40р.");
    EXPECT_EQ(table.players[0].moneyStack->GetPictureId(), 1018u); // 70
}

// The coin held edge-on in the middle of its spin and the bank in the middle of its blink, on
// the screen: the coin shows its edge-on picture through its narrow shape, the bank only its
// glitter; a screenshot in the build tree.
TEST_F(MoneyQtTest, CoinMidSpinAndBankMidBlinkOnTheScreen) {
    const TestPace pace(1);
    Table table;
    ASSERT_TRUE(table.CreateWnd(nullptr, {0, 0, 200, 120}));
    CBankGame bank;
    bank.InitBankGame(&table);
    bank.SetPos(10, 60);
    bank.SetMoney(120);
    CMoney coin;
    coin.InitMoney(&table);
    coin.SetMoneyPos(120, 40);
    coin.ShowWindow(true);
    QWidget* widget = display.WidgetOf(&table);
    widget->show();

    constexpr int kEdgeOn = 3;
    bool hold = true;
    timing::SetHoldHook([&] { return hold && coin.GetFrame() == kEdgeOn; });
    coin.RotateMoney();
    ASSERT_TRUE(Spin([&] { return coin.GetFrame() == kEdgeOn; }));
    bank.BankGameAnim();
    loop.ProcessPending();
    const QImage shot = widget->grab().toImage();
    const QString dir = VELKOR_SCREENSHOT_DIR;
    QDir().mkpath(dir);
    EXPECT_TRUE(shot.save(dir + "/money-spin-blink.png"));

    EXPECT_TRUE(bank.animating);
    // A picture as the cloth under it shows it, its half-transparent edges included; the
    // screen may round a blend one step apart.
    const auto onCloth = [](const QImage& picture) {
        QImage image(picture.size(), QImage::Format_ARGB32);
        image.fill(QColor(0, 100, 40));
        QPainter painter(&image);
        painter.drawImage(0, 0, picture);
        return image;
    };
    const auto near = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) <= 1 && std::abs(qGreen(a) - qGreen(b)) <= 1 &&
               std::abs(qBlue(a) - qBlue(b)) <= 1;
    };
    const QImage glitter = onCloth(Picture(1007));
    const QImage edgeOn = onCloth(Picture(138));
    const std::optional<Region> bankShape = Shape(1001);
    const std::optional<Region> coinShape = Shape(147);
    ASSERT_TRUE(bankShape && coinShape);
    for (int y = 0; y < 49; ++y)
        for (int x = 0; x < 60; ++x) {
            if (!bankShape->Contains({x, y}))
                continue;
            ASSERT_TRUE(near(shot.pixel(10 + x, 60 + y), glitter.pixel(x, y))) << x << ", " << y;
        }
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const QRgb expected =
                coinShape->Contains({x, y}) ? edgeOn.pixel(x, y) : QColor(0, 100, 40).rgb();
            ASSERT_TRUE(near(shot.pixel(120 + x, 40 + y), expected)) << x << ", " << y;
        }

    hold = false;
    coin.StopRotate();
    ASSERT_TRUE(Spin([&] { return coin.staticCountProcess == 0 && bank.staticCountProcess == 0; }));
    EXPECT_FALSE(bank.animating);
}

} // namespace
