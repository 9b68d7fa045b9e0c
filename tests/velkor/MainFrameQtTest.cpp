// SPDX-License-Identifier: GPL-3.0-or-later
// The program's main window: first start, the toolbar, keys and context menu, the placement
// kept between runs, and the close that waits for the game.
#include "Velkor/shell/Application.h"
#include "Velkor/shell/MainFrame.h"
#include "platform/core/MessageLoop.h"
#include "platform/qt/Display.h"
#include "platform/qt/LastSave.h"
#include "platform/qt/QtPicture.h"
#include "tarvel/dialogs/Registry.h"
#include "tarvel/resources/ResourceIds.h"
#include "tarvel/resources/Resources.h"
#include "tests/Pace.h"
#include "tests/qt/BoxAnswerer.h"
#include "tests/qt/ShellTesting.h"
#include "tests/velkor/ViewTesting.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLibraryInfo>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QToolBar>
#include <QToolButton>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace {

std::optional<std::uint32_t> Stored(const char* name) {
    return StoredIn(CChildView::kRegistryKey, name);
}

void Store(const char* name, std::uint32_t value) {
    const auto key = platform::RegistryKey::Open(CChildView::kRegistryKey);
    ASSERT_EQ(Util_WriteIntRegKey(key.get(), name, value), platform::S_OK);
}

QString SettingsFile() {
    return qEnvironmentVariable("XDG_CONFIG_HOME") + "/Velkor.0/Comp.conf";
}

void ForgetSettings() {
    const auto key = platform::RegistryKey::Open(CChildView::kRegistryKey);
    for (const char* name : {"Left", "Top", "Width", "Height", "ShowMode", "RateGame",
                             "DifficultGame", "AnimationCards"})
        Util_DeleteRegValue(key.get(), name);
}

// The deal shuffled from this second gives one hand the four aces.
constexpr std::time_t kFourAcesSecond = 1700000076;

class MainFrameQtTest : public ::testing::Test {
protected:
    void SetUp() override {
        ForgetSettings();
        Open();
    }
    void TearDown() override { CDecoration::helpFileName = "Velkor.html"; }

    void Open() {
        frame = std::make_unique<CMainFrame>();
        ASSERT_TRUE(frame->Create());
        frame->onDestroyed = [this] {
            ++destroyedCalls;
            ticksAtDestroy = frame->CloseTicks();
        };
        frame->ShowWindow(true);
        loop.ProcessPending();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Widget(*frame)));
    }
    QWidget* Widget(const platform::Wnd& wnd) { return display.WidgetOf(&wnd); }
    CChildView& View() { return frame->view; }

    bool WaitFor(const std::function<bool()>& done, int limitMs = 60000) {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < limitMs) {
            if (CCard* card = PlayableUserCard(View()))
                QTest::mouseClick(Widget(*card), Qt::LeftButton, {}, QPoint(10, 10));
            QTest::qWait(5);
        }
        return done();
    }
    void CloseAndWait() {
        const int calls = destroyedCalls;
        Widget(*frame)->close();
        ASSERT_TRUE(WaitFor([&] { return destroyedCalls == calls + 1; }, 20000));
    }
    void Key(Qt::Key key) { QTest::keyClick(Widget(View()), key); }
    // A quick game: no tempo, cards without animation.
    void Quick() {
        View().table.OnPublicSetting(CPagePublicSetting::IDC_SLIDER_RATE, 0);
        View().table.OnPublicSetting(CPagePublicSetting::IDC_CHECK_ANIM, 0);
    }

    TestPace pace;
    PinnedDeals deals{kOpeningSecond};
    platform::MessageLoop loop;
    platform::qt::Display display{loop};
    BoxAnswerer answerer;
    std::unique_ptr<CMainFrame> frame;
    int destroyedCalls = 0;
    int ticksAtDestroy = -1;
};

// With no settings stored the window has its smallest size at (100, 100), the computers
// their names and the tempo its middle; the toolbar offers all but the next game.
TEST_F(MainFrameQtTest, FirstStart) {
    // The names are asked for until the user turns that off.
    ASSERT_FALSE(answerer.titles.empty());
    EXPECT_EQ(answerer.titles.front().toStdString(), "Смена имен игроков");
    QWidget* w = Widget(*frame);
    EXPECT_EQ(w->windowTitle().toStdString(), "Карточная игра Крамеля");
    EXPECT_EQ(w->geometry().topLeft(), QPoint(100, 100));
    EXPECT_EQ(w->size(), w->minimumSize());
    EXPECT_EQ(w->minimumWidth(), 636);
    EXPECT_EQ(w->minimumHeight(), 487 + 19 + frame->toolBar.Height());
    EXPECT_EQ(w->maximumSize(), QSize(1600, 1280));
    // The window shows the program's own icon, as the art carries it.
    const auto icon = TarvelResources().Find(platform::ResourceType::Icon, kProgramIcon, 1);
    ASSERT_FALSE(icon.empty());
    EXPECT_FALSE(w->windowIcon().isNull());
    EXPECT_EQ(w->windowIcon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32),
              QImage::fromData(icon.data(), static_cast<int>(icon.size()))
                  .convertToFormat(QImage::Format_ARGB32));
    EXPECT_EQ(View().table.Player(2).GetName(), "Евлампий");
    EXPECT_EQ(View().table.Player(3).GetName(), "Кирилл");
    EXPECT_EQ(View().table.Player(4).GetName(), "Кузьма");
    EXPECT_EQ(View().table.rateGame, 750);
    EXPECT_EQ(View().table.sheet->pagePublicSetting.GetSliderPos(), 750);
    // The view fills the frame below the toolbar.
    EXPECT_EQ(View().GetWindowRect(),
              (platform::Rect{0, frame->toolBar.Height(), w->width(), w->height()}));

    QToolBar* bar = frame->toolBar.Widget();
    ASSERT_EQ(bar->actions().size(), 6);
    const char* tips[] = {
        "продолжение партии до окончания денег у одного из игроков",
        "сброс всех данных игроков и начало новой партии", "изменение имен и количества игроков",
        "вид стола и фона окна, общие настройки игры", "статистические данные результатов игры"};
    for (int k = 0; k < 6; ++k) {
        QAction* a = bar->actions()[k];
        // The help button has no tooltip of its own: Qt shows its name.
        EXPECT_EQ(a->toolTip().toStdString(), k < 5 ? tips[k] : "Справка");
        EXPECT_EQ(a->icon().actualSize(QSize(85, 15)), QSize(85, 15));
        EXPECT_EQ(a->isEnabled(), k != 0) << k;
    }
    QDir().mkpath(VELKOR_SCREENSHOT_DIR);
    EXPECT_TRUE(w->grab().save(VELKOR_SCREENSHOT_DIR "/velkor-frame-start.png"));
}

// F2 starts a party and asks nothing the first time; the next-game button and menu item
// are offered only after a game that did not end the party; the button starts game 2.
TEST_F(MainFrameQtTest, KeysToolbarAndMenuFollowTheGame) {
    Quick();
    Key(Qt::Key_F2);
    EXPECT_EQ(answerer.titles.size(), 1u) << "a new party asks nothing the first time";
    ASSERT_TRUE(WaitFor([&] { return !View().IsIdle(); }));

    // While the game runs the menu greys "Игра далее". A right click on a card shows the
    // view's menu too: late in a game the cards cover most of the table.
    ASSERT_TRUE(WaitFor([&] { return !HandOf(View(), 1).empty(); }));
    CCard* card = HandOf(View(), 1).front();
    for (QWidget* clicked : {Widget(View()), Widget(*card)}) {
        const ShownMenu menu = RightClick(clicked);
        EXPECT_EQ(menu.items.join('|').toStdString(),
                  "Игра далее|Новая партия|-|Игроки|Настройки|Статистика|Справка")
            << (clicked == Widget(View()) ? "the view" : "a card");
        EXPECT_TRUE(menu.greyed.contains("Игра далее"));
    }

    QAction* next = frame->toolBar.Action(CChildView::ID_NEXT_GAME);
    ASSERT_TRUE(WaitFor([&] { return View().nextGameEnabled == 1 || View().partyEnded == 1; }));
    ASSERT_EQ(View().partyEnded, 0);
    ASSERT_TRUE(WaitFor([&] { return next->isEnabled(); }, 2000));
    next->trigger();
    ASSERT_TRUE(WaitFor([&] { return !next->isEnabled(); }, 2000));
    ASSERT_TRUE(WaitFor([&] {
        return Widget(*frame)->windowTitle().toStdString() == "Карточная игра Крамеля - Игра №2";
    }));
    // Game 2 is dealt: the deal closes a box still open, and none is open any more.
    ASSERT_TRUE(WaitFor([&] { return View().awaitingUser && View().IsIdle(); }));

    Key(Qt::Key_F3);
    EXPECT_TRUE(Widget(View().statistics)->isVisible());
    // F1 with no help document at hand says so.
    CDecoration::helpFileName = "no-such-help.html";
    Key(Qt::Key_F1);
    ASSERT_FALSE(answerer.texts.empty());
    EXPECT_EQ(answerer.texts.back().toStdString(), "Файл справки не найден!");
}

// A new party confirmed between two games takes the next game away at once, from the view and
// from the toolbar: the party begins with its own first game.
TEST_F(MainFrameQtTest, ConfirmedNewPartyBetweenGamesOffersNoNextGame) {
    Quick();
    Key(Qt::Key_F2);
    QAction* next = frame->toolBar.Action(CChildView::ID_NEXT_GAME);
    ASSERT_TRUE(WaitFor([&] { return next->isEnabled() || View().partyEnded == 1; }));
    ASSERT_EQ(View().partyEnded, 0);
    ASSERT_TRUE(WaitFor([&] { return View().IsIdle(); }));

    answerer.answer = "Да";
    Key(Qt::Key_F2);
    answerer.answer = "ОК";
    EXPECT_EQ(answerer.texts.back().toStdString(),
              "Начать новую партию?\nДанная партия будет прервана!");
    EXPECT_FALSE(View().IsCommandEnabled(CChildView::ID_NEXT_GAME));
    View().OnCommand(CChildView::ID_NEXT_GAME);
    EXPECT_EQ(View().busySteps, 0) << "the next game of the party given up was started";
    EXPECT_TRUE(WaitFor([&] { return !next->isEnabled(); }, 2000));
    ASSERT_TRUE(WaitFor([&] {
        return Widget(*frame)->windowTitle().toStdString() == "Карточная игра Крамеля - Игра №1";
    }));
    ASSERT_TRUE(WaitFor([&] { return View().awaitingUser && View().IsIdle(); }));
    EXPECT_EQ(View().rules.gameNumber, 1);
    EXPECT_FALSE(next->isEnabled());
}

// Closing during a move hides the window at once; it goes when the game has stopped, and
// keeps its placement and settings for the next start.
TEST_F(MainFrameQtTest, CloseDuringAMoveWaitsAndKeepsEverything) {
    View().table.OnPublicSetting(CPagePublicSetting::IDC_SLIDER_RATE, 0);
    View().table.sheet->pagePublicSetting.Click(CPagePublicSetting::IDC_CHECK_DIFFICULTGAME);
    ASSERT_TRUE(View().table.difficultGame);
    frame->MoveWindow({150, 120, 150 + 700, 120 + 600});
    View().OnCommand(CChildView::ID_NEW_PARTY);
    // The user's move is held in its glide until the close stops it.
    ASSERT_TRUE(WaitFor([&] { return View().awaitingUser && View().IsIdle(); }));
    bool held = false;
    timing::SetHoldHook([&] {
        held = true;
        return !View().table.pack.animations.staticStopProcess;
    });
    QTest::mouseClick(Widget(*PlayableUserCard(View())), Qt::LeftButton, {}, QPoint(10, 10));
    ASSERT_TRUE(QTest::qWaitFor([&] { return held; }, 10000));
    ASSERT_FALSE(View().IsIdle());
    View().table.OnPublicSetting(CPagePublicSetting::IDC_SLIDER_RATE, 300);

    Widget(*frame)->close();
    EXPECT_FALSE(frame->IsWindowVisible());
    EXPECT_FALSE(Widget(*frame)->isVisible());
    EXPECT_EQ(destroyedCalls, 0);
    ASSERT_TRUE(WaitFor([&] { return destroyedCalls == 1; }, 20000));
    EXPECT_TRUE(View().IsIdle());
    EXPECT_EQ(Stored("Left"), 150u);
    EXPECT_EQ(Stored("Top"), 120u);
    EXPECT_EQ(Stored("Width"), 850u);
    EXPECT_EQ(Stored("Height"), 720u);
    EXPECT_EQ(Stored("ShowMode"), 1u);
    EXPECT_EQ(Stored("RateGame"), 300u);

    frame.reset();
    Open();
    EXPECT_EQ(Widget(*frame)->geometry(), QRect(150, 120, 700, 600));
    EXPECT_TRUE(View().table.difficultGame);
    EXPECT_TRUE(View().table.sheet->pagePublicSetting.IsChecked(
        CPagePublicSetting::IDC_CHECK_DIFFICULTGAME));
    EXPECT_EQ(View().table.sheet->pagePublicSetting.GetSliderPos(), 1200);
}

// A deal of four aces waits on its box; the close answers it, so the program goes at once
// and saves its placement instead of waiting for the forced close.
TEST_F(MainFrameQtTest, CloseWhileADealWaitsOnItsBoxEndsTheBox) {
    Quick();
    answerer.on = false;
    PinnedDeals::From(kFourAcesSecond);
    View().OnCommand(CChildView::ID_NEW_PARTY);
    ASSERT_TRUE(QTest::qWaitFor([] { return OpenBox() != nullptr; }, 20000));
    ASSERT_TRUE(LabelText(*OpenBox()).contains("выпало 4 туза"));
    ASSERT_FALSE(View().IsIdle());

    Widget(*frame)->close();
    ASSERT_TRUE(WaitFor([&] { return destroyedCalls == 1; }, 20000));
    EXPECT_LT(ticksAtDestroy, CMainFrame::kMaxCloseTicks);
    EXPECT_TRUE(Stored("Left").has_value()) << "a forced close saves no placement";
}

// A game that never becomes idle does not keep the program: after 100 ticks the frame goes
// without saving its placement.
TEST_F(MainFrameQtTest, ForcedCloseAfterAHundredTicksSavesNoPlacement) {
    ++View().table.pack.animations.staticCountProcess; // an animation that never ends
    Widget(*frame)->close();
    EXPECT_FALSE(frame->IsWindowVisible());
    const bool gone = WaitFor([&] { return destroyedCalls == 1; }, 20000);
    --View().table.pack.animations.staticCountProcess;
    ASSERT_TRUE(gone);
    EXPECT_EQ(ticksAtDestroy, CMainFrame::kMaxCloseTicks) << "gone before its ticks were up";
    EXPECT_FALSE(Stored("Left").has_value());
    EXPECT_FALSE(Stored("ShowMode").has_value());
    EXPECT_EQ(Stored("RateGame"), 750u) << "the view's settings are saved all the same";
}

// A maximised window keeps its normal rectangle and a show state that the next start ignores.
TEST_F(MainFrameQtTest, MaximisedCloseKeepsTheNormalRectangle) {
    const QRect normal = Widget(*frame)->geometry();
    Widget(*frame)->showMaximized();
    ASSERT_TRUE(WaitFor([&] { return Widget(*frame)->isMaximized(); }, 2000));
    Widget(*frame)->close();
    ASSERT_TRUE(WaitFor([&] { return destroyedCalls == 1; }, 5000));
    EXPECT_EQ(Stored("ShowMode"), 3u);
    EXPECT_EQ(Stored("Left"), static_cast<std::uint32_t>(normal.left()));
    EXPECT_EQ(Stored("Width"), static_cast<std::uint32_t>(normal.left() + normal.width()));
    frame.reset();
    Open();
    EXPECT_FALSE(Widget(*frame)->isMaximized());
    EXPECT_EQ(Widget(*frame)->geometry(), normal);
}

// Placements that no screen shows, and edges whose differences overflow: the window opens
// inside the screen, and what is saved at close is where it was.
TEST_F(MainFrameQtTest, PlacementsOffEveryScreenComeBackOntoIt) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        const char* what;
        std::uint32_t left, top, right, bottom;
        std::optional<QPoint> at; // where the window stays, when the screen shows it
    };
    const auto right = static_cast<std::uint32_t>(screen.right());
    const Case kCases[] = {
        {"on the screen", 150, 120, 0, 0, QPoint(150, 120)},
        {"partly past the right edge", right - 100, 120, 0, 0, QPoint(screen.right() - 100, 120)},
        {"past the right edge", right + 400, 100, 0, 0, std::nullopt},
        {"far right", 50000, 100, 0, 0, std::nullopt},
        {"above and left", static_cast<std::uint32_t>(-5000), static_cast<std::uint32_t>(-5000), 0,
         0, std::nullopt},
        {"left beyond the largest number", 2147483648u, 100, 100, 0, std::nullopt},
        {"both at the largest number", 2147483647u, 2147483647u, 0, 0, std::nullopt},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        frame.reset();
        Store("Left", c.left);
        Store("Top", c.top);
        Store("Width", c.right);
        Store("Height", c.bottom);
        Open();
        const QRect shown = Widget(*frame)->geometry();
        if (c.at) {
            EXPECT_EQ(shown.topLeft(), *c.at);
        } else {
            // Inside it, but for a width beyond the screen's.
            EXPECT_TRUE(screen.contains(shown.topLeft())) << shown.x() << "," << shown.y();
            EXPECT_TRUE(screen.contains(shown) || shown.width() > screen.width());
        }
        CloseAndWait();
        EXPECT_EQ(Stored("Left"), static_cast<std::uint32_t>(shown.left()));
        EXPECT_EQ(Stored("Top"), static_cast<std::uint32_t>(shown.top()));
        EXPECT_EQ(Stored("Width"), static_cast<std::uint32_t>(shown.left() + shown.width()));
        EXPECT_EQ(Stored("Height"), static_cast<std::uint32_t>(shown.top() + shown.height()));
    }
}

// Settings that cannot be opened (a folder or a device where the file belongs) give what a
// first start gives, names and money included; that they are not saved is said once.
TEST_F(MainFrameQtTest, SettingsThatCannotBeOpenedGiveTheDefaults) {
    frame.reset();
    const QString file = SettingsFile();
    const bool stored = QFile::exists(file);
    ASSERT_TRUE(!stored || QFile::rename(file, file + ".kept"));
    const std::function<bool()> kInPlace[] = {
        [&] { return QDir().mkpath(file); },
        [&] { return QFile::link("/dev/null", file); },
    };
    ::testing::internal::CaptureStderr();
    for (const auto& putInPlace : kInPlace) {
        ASSERT_TRUE(putInPlace());
        answerer.titles.clear();
        Open();
        CloseAndWait();
        ASSERT_FALSE(answerer.titles.empty());
        EXPECT_EQ(answerer.titles.front().toStdString(), "Смена имен игроков");
        const char* names[] = {"Товарищч", "Евлампий", "Кирилл", "Кузьма"};
        for (int seat = 1; seat <= 4; ++seat) {
            EXPECT_EQ(View().table.Player(seat).GetName(), names[seat - 1]);
            EXPECT_EQ(View().table.Player(seat).GetMoney(), 100);
        }
        EXPECT_EQ(View().table.rateGame, 750);
        frame.reset();
        ASSERT_TRUE(QFileInfo(file).isDir() ? QDir(file).removeRecursively() : QFile::remove(file));
    }
    const QString said = QString::fromStdString(::testing::internal::GetCapturedStderr());
    EXPECT_EQ(said.count("not saved"), 1) << said.toStdString();
    ASSERT_TRUE(!stored || QFile::rename(file + ".kept", file));
    Open();
}

// Every button of a strip is cut from one decoding of it at each scale: Velkor's six and
// Marlink's seven alike, each button its own cell, at both scales.
TEST(FrameToolBarQtTest, TheStripIsDecodedOnceAtEachScaleForAllItsButtons) {
    struct Case {
        unsigned strip;
        int cellWidth;
        int buttons;
    };
    for (const Case c : {Case{kToolbarTexts, 85, 6}, Case{kNetToolbarTexts, 87, 7}}) {
        const std::vector<CFrameToolBar::Button> buttons(static_cast<std::size_t>(c.buttons),
                                                         CFrameToolBar::Button{1, "", ""});
        QWidget frameWidget;
        CFrameToolBar toolBar;
        const unsigned before = platform::qt::QtPicture::DecodeCount();
        ASSERT_TRUE(toolBar.Create(&frameWidget, buttons, c.strip, c.cellWidth, [](unsigned) {}));
        EXPECT_EQ(platform::qt::QtPicture::DecodeCount() - before, 2u) << c.strip;

        const QList<QAction*> actions = toolBar.Widget()->actions();
        ASSERT_EQ(actions.size(), c.buttons);
        for (const qreal scale : {1.0, 2.0}) {
            QImage previous;
            for (QAction* action : actions) {
                const QImage cell = action->icon().pixmap(QSize(c.cellWidth, 15), scale).toImage();
                EXPECT_EQ(cell.size(), QSize(c.cellWidth, 15) * scale) << c.strip;
                EXPECT_NE(cell, previous) << c.strip << ": a button shows its neighbour's cell";
                previous = cell;
            }
        }
    }
}

// The Wayland plug-in's last warning before it ends the process saves, on the GUI thread
// whichever thread says it, and once; any other warning saves nothing. Every message still
// reaches the handler that was there before, which is back when the save stands down.
TEST(LastSaveQtTest, TheWaylandPluginsLastWarningSavesOnceOnTheGuiThread) {
    struct Case {
        const char* what;
        const char* warning;
        bool fromGuiThread;
        int saves;
    };
    const Case kCases[] = {
        {"broken, from the reading thread",
         "The Wayland connection broke. Did the Wayland compositor die?", false, 1},
        {"fatal, from the reading thread",
         "The Wayland connection experienced a fatal error: Broken pipe", false, 1},
        {"fatal, from the GUI thread",
         "The Wayland connection experienced a fatal error: Protocol error", true, 1},
        {"another warning, from the reading thread", "The X11 connection broke", false, 0},
        {"another wording, from the GUI thread", "Lost the Wayland connection", true, 0},
    };
    static std::mutex passing;
    static QStringList passedOn;
    const QtMessageHandler capture = [](QtMsgType, const QMessageLogContext&,
                                        const QString& message) {
        const std::lock_guard lock(passing);
        passedOn << message;
    };
    const QtMessageHandler before = qInstallMessageHandler(capture);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        std::atomic<int> saves = 0;
        std::atomic<bool> onGuiThread = true;
        {
            const platform::qt::LastSave lastSave([&] {
                ++saves;
                onGuiThread = onGuiThread && QThread::currentThread() == qApp->thread();
            });
            const auto warn = [&c] { qWarning("%s", c.warning); };
            if (c.fromGuiThread) {
                warn();
            } else {
                std::atomic<bool> said = false;
                std::thread reader([&] {
                    warn();
                    said = true;
                });
                EXPECT_TRUE(QTest::qWaitFor([&] { return said.load(); }, 20000));
                reader.join();
                QCoreApplication::processEvents();
            }
            EXPECT_EQ(saves, c.saves);
            warn();
            QCoreApplication::processEvents();
            EXPECT_EQ(saves, c.saves) << "once";
            EXPECT_TRUE(onGuiThread);
        }
        const std::lock_guard lock(passing);
        EXPECT_EQ(passedOn.count(c.warning), 2);
    }
    EXPECT_EQ(qInstallMessageHandler(before), capture);
}

// Whether a process has set a handler of its own for the signal.
bool Catches(qint64 pid, int signal) {
    QFile status(QString("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("SigCgt:")) {
            bool ok = false;
            const qulonglong caught = line.mid(7).trimmed().toULongLong(&ok, 16);
            return ok && (caught >> (signal - 1) & 1) != 0;
        }
    }
    return false;
}

// The program started on a display of the test's choice with settings of its own, in a
// configuration folder that goes with it; running once it catches the signals that end it
// (all set up by then).
struct VelkorProgram {
    VelkorProgram(const QVariantMap& stored, const QString& platform,
                  const QMap<QString, QString>& variables = {}) {
        EXPECT_TRUE(QDir().mkpath(config.filePath("Velkor.0")));
        {
            QSettings settings(file, QSettings::IniFormat);
            for (auto value = stored.begin(); value != stored.end(); ++value)
                settings.setValue(value.key(), value.value());
        }
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", platform);
        for (auto variable = variables.begin(); variable != variables.end(); ++variable)
            environment.insert(variable.key(), variable.value());
        environment.insert("XDG_CONFIG_HOME", config.path());
        program.setProcessEnvironment(environment);
        program.start(VELKOR_PROGRAM);
    }
    bool Running() {
        return program.waitForStarted(20000) &&
               QTest::qWaitFor([&] { return Catches(program.processId(), SIGTERM); }, 20000);
    }
    QSettings Saved() const { return {file, QSettings::IniFormat}; }

    const QTemporaryDir config;
    const QString file = config.filePath("Velkor.0/Comp.conf");
    QProcess program;
};

// A logout (SIGHUP) or a kill (SIGTERM) closes the program as its window's close does: it
// ends by itself and saves its settings and its placement.
TEST(VelkorProgramTest, ASignalToEndClosesAndSaves) {
    for (int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        // No names dialog at the start.
        VelkorProgram velkor({{"RequestName", "dword:0"}, {"RateGame", "dword:300"}}, "offscreen");
        ASSERT_TRUE(velkor.Running());
        ASSERT_EQ(::kill(static_cast<pid_t>(velkor.program.processId()), signal), 0);
        ASSERT_TRUE(velkor.program.waitForFinished(20000));
        EXPECT_EQ(velkor.program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(velkor.program.exitCode(), 0);
        const QSettings saved = velkor.Saved();
        EXPECT_EQ(saved.value("ShowMode"), "dword:1") << "the placement of a normal close";
        EXPECT_EQ(saved.value("Left"), "dword:100");
        EXPECT_EQ(saved.value("RateGame"), "dword:300");
        EXPECT_EQ(saved.value("NameComp1"), "sz:Евлампий");
    }
}

// A virtual X server on a display number it finds free; empty when it does not start.
QString StartX(QProcess& server, const QString& xvfb) {
    server.start(xvfb, {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1024x768x24"});
    while (!server.canReadLine() && server.waitForReadyRead(20000)) {
    }
    const QString number = QString::fromLatin1(server.readLine()).trimmed();
    return number.isEmpty() ? QString() : ":" + number;
}

std::int64_t StoredNumber(const QSettings& saved, const char* name) {
    return saved.value(name).toString().remove("dword:").toLongLong();
}

// A Wayland compositor without a screen, on a socket in a runtime folder of its own; the
// socket's name, empty when it does not start.
QString StartWayland(QProcess& server, const QString& weston, const QTemporaryDir& runtime) {
    const QString socket = "wayland-velkor-test";
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_RUNTIME_DIR", runtime.path());
    server.setProcessEnvironment(environment);
    server.start(weston, {"--backend=headless-backend.so", "--no-config", "--idle-time=0",
                          "--width=1024", "--height=768", "--socket=" + socket});
    // Until Qt has seen it start, a compositor that has made its socket already still counts
    // as starting, not running.
    if (!server.waitForStarted(20000))
        return {};
    const bool listening = QTest::qWaitFor(
        [&] {
            return QFileInfo::exists(runtime.filePath(socket)) ||
                   server.state() == QProcess::NotRunning;
        },
        20000);
    return listening && server.state() == QProcess::Running ? socket : QString();
}

// The settings the program changes at its start: a placement off every screen is brought onto
// the screen, a capital it does not know is read as 100.
const QVariantMap kChangedAtStart = {{"RequestName", "dword:0"}, {"AmountMoney", "dword:150"},
                                     {"Left", "dword:50000"},    {"Top", "dword:50000"},
                                     {"Width", "dword:50700"},   {"Height", "dword:50600"}};

// The display server goes away under the program, as at the end of a session; Qt ends the
// program at once, having said why.
void ExpectSavedAsAtClose(VelkorProgram& velkor, QProcess& server, const char* said) {
    server.terminate();
    ASSERT_TRUE(server.waitForFinished(20000));
    ASSERT_TRUE(velkor.program.waitForFinished(20000));
    EXPECT_EQ(velkor.program.exitCode(), 1) << "ended by Qt";
    EXPECT_TRUE(velkor.program.readAllStandardError().contains(said));
    const QSettings saved = velkor.Saved();
    EXPECT_EQ(saved.value("AmountMoney"), "dword:100");
    EXPECT_EQ(saved.value("NameComp1"), "sz:Евлампий");
    EXPECT_EQ(saved.value("ShowMode"), "dword:1");
    // The edges are the window's on the 1024 x 768 screen.
    EXPECT_GE(StoredNumber(saved, "Left"), 0);
    EXPECT_GE(StoredNumber(saved, "Top"), 0);
    EXPECT_EQ(StoredNumber(saved, "Width") - StoredNumber(saved, "Left"), 700);
    EXPECT_LE(StoredNumber(saved, "Width"), 1024);
    EXPECT_LE(StoredNumber(saved, "Height"), 768);
    EXPECT_GT(StoredNumber(saved, "Height"), StoredNumber(saved, "Top"));
}

// What the close saves is saved when the X server goes: Qt ends the program with exit().
TEST(VelkorProgramTest, ALostDisplaySavesWhatTheCloseSaves) {
    const QString xvfb = QStandardPaths::findExecutable("Xvfb");
    if (xvfb.isEmpty())
        GTEST_SKIP() << "Xvfb is not installed (scripts/deps installs it)";
    QProcess server;
    const QString display = StartX(server, xvfb);
    ASSERT_FALSE(display.isEmpty()) << server.readAllStandardError().toStdString();
    VelkorProgram velkor(kChangedAtStart, "xcb", {{"DISPLAY", display}});
    ASSERT_TRUE(velkor.Running());
    ExpectSavedAsAtClose(velkor, server, "The X11 connection broke");
}

// And when the Wayland compositor goes: Qt ends the program with _exit(), from whichever of
// its threads notices first.
TEST(VelkorProgramTest, ALostWaylandCompositorSavesWhatTheCloseSaves) {
    const QString weston = QStandardPaths::findExecutable("weston");
    if (weston.isEmpty())
        GTEST_SKIP() << "weston is not installed (scripts/deps installs it)";
    if (!QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                           "/platforms/libqwayland-generic.so"))
        GTEST_SKIP() << "Qt's Wayland plug-in is not installed (scripts/deps installs it)";
    const QTemporaryDir runtime;
    QProcess server;
    const QString socket = StartWayland(server, weston, runtime);
    ASSERT_FALSE(socket.isEmpty()) << server.readAllStandardError().toStdString();
    VelkorProgram velkor(kChangedAtStart, "wayland",
                         {{"XDG_RUNTIME_DIR", runtime.path()}, {"WAYLAND_DISPLAY", socket}});
    ASSERT_TRUE(velkor.Running());
    ExpectSavedAsAtClose(velkor, server, "The Wayland connection broke");
}

} // namespace

namespace {

// Qt's own dialogs and buttons speak the program's language, whatever the desktop's is. Last
// in this file: the application is set up as the program's for the rest of the run.
TEST(ApplicationQtTest, QtsOwnDialogsSpeakRussian) {
    velkor::SetUpApplication();
    QFileDialog files(nullptr, "", QString(), "(*.bmp)");
    files.setOption(QFileDialog::DontUseNativeDialog);
    QStringList buttons;
    for (const QPushButton* b : files.findChildren<QPushButton*>())
        buttons << b->text();
    EXPECT_EQ(buttons.join('|').toStdString(), "&Открыть|Отмена");
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(box.button(QMessageBox::Yes)->text().toStdString(), "&Да");
    EXPECT_EQ(box.button(QMessageBox::No)->text().toStdString(), "&Нет");
    EXPECT_EQ(QLocale().language(), QLocale::Russian);
}

} // namespace
