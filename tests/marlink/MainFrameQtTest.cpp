// SPDX-License-Identifier: GPL-3.0-or-later
// Marlink's main window: first start, the seven buttons with their tooltips, the commands
// held back during the ready handshake, the context menu's greying beside F2, the layout on a
// size change, and the close: in order, with the placement saved, or forced after 150 ticks.
#include "Marlink/shell/Application.h"
#include "Marlink/shell/MainFrame.h"
#include "platform/core/MessageLoop.h"
#include "platform/qt/Display.h"
#include "tarvel/dialogs/PagePublicSetting.h"
#include "tests/Pace.h"
#include "tests/qt/BoxAnswerer.h"
#include "tests/qt/ShellTesting.h"

#include <QAction>
#include <QLineEdit>
#include <QTest>
#include <QToolBar>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

namespace {

std::optional<std::uint32_t> Stored(const char* name) {
    return StoredIn(CChildView::kRegistryKey, name);
}

void ForgetPlacement() {
    const auto key = platform::RegistryKey::Open(CChildView::kRegistryKey);
    for (const char* name : {"Left", "Top", "Width", "Height", "ShowMode"})
        Util_DeleteRegValue(key.get(), name);
}

class MarlinkFrameQtTest : public ::testing::Test {
protected:
    void SetUp() override {
        marlink::SetUpApplication();
        ForgetPlacement();
        frame = std::make_unique<CMainFrame>();
        ASSERT_TRUE(frame->Create());
        frame->onDestroyed = [this] { ++destroyed; };
        frame->ShowWindow(true);
        loop.ProcessPending();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Widget(*frame)));
    }
    void TearDown() override { frame.reset(); }
    QWidget* Widget(const platform::Wnd& wnd) { return display.WidgetOf(&wnd); }
    CChildView& View() { return frame->view; }
    // The toolbar's state as the frame brings it up to date.
    void Refresh() {
        frame->PostMessage(platform::WM_IDLEUPDATECMDUI);
        loop.ProcessPending();
    }

    TestPace pace;
    platform::MessageLoop loop;
    platform::qt::Display display{loop};
    BoxAnswerer answerer;
    std::unique_ptr<CMainFrame> frame;
    int destroyed = 0;
};

TEST_F(MarlinkFrameQtTest, FirstStartShowsTheSmallestWindowWithSevenButtons) {
    QWidget* w = Widget(*frame);
    EXPECT_EQ(w->windowTitle(), QString("Карточная игра Крамеля"));
    EXPECT_EQ(w->geometry(), QRect(100, 100, 680, 520));
    EXPECT_EQ(w->minimumSize(), QSize(680, 520));
    const QList<QAction*> actions = frame->toolBar.Widget()->actions();
    ASSERT_EQ(actions.size(), 7);
    const QStringList tips = {"продолжение партии до окончания денег у одного из игроков",
                              "сброс всех данных игроков и начало новой партии",
                              "изменение имени игрока",
                              "вид стола и фона окна, общие настройки игры",
                              "подключение к игре или создание игры",
                              "статистические данные результатов игры",
                              "Справка"};
    for (int k = 0; k < 7; ++k) {
        EXPECT_EQ(actions[k]->toolTip(), tips[k]) << k;
        EXPECT_FALSE(actions[k]->icon().isNull()) << k;
    }
    EXPECT_EQ(frame->toolBar.Widget()->iconSize(), QSize(87, 15));
    EXPECT_EQ(w->focusProxy(), Widget(View()));
    EXPECT_EQ(View().table.messageLine.GetText(), "Подключитесь к сети!");
    EXPECT_TRUE(frame->toolBar.Action(CChildView::ID_CONNECT)->isEnabled());
    EXPECT_FALSE(frame->toolBar.Action(CChildView::ID_NEW_PARTY)->isEnabled());
}

// While the view waits in the ready handshake, no toolbar command reaches it.
TEST_F(MarlinkFrameQtTest, CommandsWaitForTheHandshake) {
    View().commandsEnabled = false;
    Refresh();
    EXPECT_FALSE(frame->toolBar.Action(CChildView::ID_STATISTICS)->isEnabled());
    EXPECT_FALSE(frame->OnCommand(CChildView::ID_STATISTICS));
    EXPECT_FALSE(Widget(View().statistics)->isVisible());
    View().commandsEnabled = true;
    Refresh();
    EXPECT_TRUE(frame->toolBar.Action(CChildView::ID_STATISTICS)->isEnabled());
    EXPECT_TRUE(frame->OnCommand(CChildView::ID_STATISTICS));
    EXPECT_TRUE(Widget(View().statistics)->isVisible());
}

// Outside a session "Новая партия" is greyed; F2 runs the command all the same, which says
// that the game is still busy while a step runs.
TEST_F(MarlinkFrameQtTest, TheMenuGreysANewPartyWhileF2StillRunsIt) {
    const ShownMenu menu = RightClick(Widget(View()));
    EXPECT_EQ(menu.items, (QStringList{"Игра далее", "Новая партия", "-", "Игроки", "Настройки",
                                       "Статистика", "Справка"}));
    EXPECT_EQ(menu.greyed, (QStringList{"Игра далее", "Новая партия"}));
    View().busySteps = 1;
    QTest::keyClick(Widget(View()), Qt::Key_F2);
    View().busySteps = 0;
    const QString busy = "Подождите инициализацию игры и повторите свои действия.";
    EXPECT_EQ(std::count(answerer.texts.begin(), answerer.texts.end(), busy), 1);
}

// The keys answer wherever the focus is in the window: in the chat's input line too, which
// still takes the letters typed.
TEST_F(MarlinkFrameQtTest, TheKeysWorkWhileTheChatLineHasTheFocus) {
    View().directPlay.sessionPlayers = 2;
    View().SendMessage(platform::WM_PUBLIC_SETTING, CPagePublicSetting::IDC_CHECK_CHAT, 1);
    frame->MoveWindow({50, 50, 1050, 750});
    loop.ProcessPending();
    auto* line = Widget(*frame)->findChild<QLineEdit*>("chat-input");
    ASSERT_NE(line, nullptr);
    ASSERT_TRUE(line->isVisible());
    Widget(*frame)->activateWindow();
    line->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return line->hasFocus(); }));
    QTest::keyClicks(line, "ab");
    EXPECT_EQ(View().chat.input.GetText(), "ab");
    QTest::keyClick(line, Qt::Key_F3);
    EXPECT_TRUE(Widget(View().statistics)->isVisible());
    View().busySteps = 1;
    QTest::keyClick(line, Qt::Key_F2);
    View().busySteps = 0;
    const QString busy = "Подождите инициализацию игры и повторите свои действия.";
    EXPECT_EQ(std::count(answerer.texts.begin(), answerer.texts.end(), busy), 1);
}

TEST_F(MarlinkFrameQtTest, ASizeChangeLaysOutTheChatAndTheSearchWindow) {
    View().directPlay.sessionPlayers = 4;
    frame->MoveWindow({50, 50, 1250, 850});
    loop.ProcessPending();
    const platform::Size client = View().GetSize();
    EXPECT_EQ(client.cx, 1200);
    EXPECT_EQ(View().chat.GetWindowRect(),
              (platform::Rect{client.cx - 322, client.cy - 75, client.cx - 2, client.cy - 2}));
    const platform::Rect search = View().searchWindow.GetWindowRect();
    EXPECT_EQ((search.left + search.right) / 2, client.cx / 2);
    EXPECT_EQ((search.top + search.bottom) / 2, client.cy / 2);
}

TEST_F(MarlinkFrameQtTest, AnOrderlyCloseSavesThePlacement) {
    frame->MoveWindow({150, 120, 900, 760});
    loop.ProcessPending();
    Widget(*frame)->close();
    EXPECT_FALSE(Widget(*frame)->isVisible()) << "hidden at once";
    ASSERT_TRUE(QTest::qWaitFor([&] { return destroyed == 1; }, 10000));
    EXPECT_EQ(Stored("Left"), 150u);
    EXPECT_EQ(Stored("Top"), 120u);
    EXPECT_EQ(Stored("Width"), 900u);
    EXPECT_EQ(Stored("Height"), 760u);
    EXPECT_EQ(Stored("ShowMode"), 1u);
}

// A deal that never ends keeps the view from closing: after 150 ticks it goes, unsaved.
TEST_F(MarlinkFrameQtTest, AViewThatNeverSettlesIsLeftAfter150Ticks) {
    View().dealDone = false;
    Widget(*frame)->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return destroyed == 1; }, 20000));
    EXPECT_EQ(frame->CloseTicks(), CMainFrame::kMaxCloseTicks);
    EXPECT_FALSE(Stored("Left").has_value());
}

} // namespace
