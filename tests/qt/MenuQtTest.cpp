// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/Desktop.h"
#include "platform/core/MessageLoop.h"
#include "platform/qt/Display.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

using platform::MenuItem;
using platform::TrackPopupMenu;

namespace {

// The game view's context menu: the first item greyed, as while a game runs.
const std::vector<MenuItem> kItems = {
    {32772, "Игра далее", false}, {32771, "Новая партия", true}, {0, "", true},
    {32780, "Игроки", true},      {32781, "Настройки", true},    {32778, "Статистика", true},
    {57667, "Справка", true},
};

struct Line {
    QString text;
    bool enabled;
    bool separator;
    bool operator==(const Line&) const = default;
};

struct MenuQtTest : ::testing::Test {
    platform::MessageLoop loop;
    platform::qt::Display display{loop};
    platform::Wnd owner;
    MenuQtTest() {
        owner.CreateWnd(nullptr, {0, 0, 300, 200});
        display.WidgetOf(&owner)->show();
    }

    // Shows the menu at (40, 40) and, once it is up, notes what it shows and hands it to act.
    unsigned Track(const std::function<void(QMenu&, QAction& greyed, QAction& statistics)>& act) {
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu || !lines.empty())
                return;
            parent = menu->parentWidget();
            pos = menu->pos();
            for (QAction* action : menu->actions())
                lines.push_back({action->text(), action->isEnabled(), action->isSeparator()});
            act(*menu, *menu->actions()[0], *menu->actions()[5]);
        });
        poll.start(5);
        // Never left open by a test that went wrong.
        QTimer::singleShot(5000, [] {
            if (QWidget* popup = QApplication::activePopupWidget())
                popup->close();
        });
        return TrackPopupMenu(kItems, {40, 40}, &owner);
    }

    static void Click(QMenu& menu, QAction& action, Qt::MouseButton button) {
        QTest::mouseClick(&menu, button, {}, menu.actionGeometry(&action).center());
    }

    std::vector<Line> lines;
    QWidget* parent = nullptr;
    QPoint pos;
};

} // namespace

TEST_F(MenuQtTest, ShowsTheItemsAtThePointAndReturnsTheOneChosenWithTheRightButton) {
    const unsigned chosen = Track([](QMenu& menu, QAction&, QAction& statistics) {
        Click(menu, statistics, Qt::RightButton);
    });
    EXPECT_EQ(chosen, 32778u);
    const std::vector<Line> expected = {
        {"Игра далее", false, false}, {"Новая партия", true, false}, {"", true, true},
        {"Игроки", true, false},      {"Настройки", true, false},    {"Статистика", true, false},
        {"Справка", true, false},
    };
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(parent, display.WidgetOf(&owner));
    EXPECT_EQ(pos, QPoint(40, 40));
}

TEST_F(MenuQtTest, AGreyedItemCannotBeChosenAndAMenuClosedWithoutAChoiceGivesNothing) {
    EXPECT_EQ(Track([](QMenu& menu, QAction& greyed, QAction&) {
                  Click(menu, greyed, Qt::LeftButton);
                  EXPECT_TRUE(menu.isVisible()) << "a greyed item closed the menu";
                  QTest::keyClick(&menu, Qt::Key_Escape);
              }),
              0u);
    lines.clear();
    EXPECT_EQ(Track([](QMenu& menu, QAction&, QAction&) { menu.close(); }), 0u);
    EXPECT_EQ(lines.size(), kItems.size());
}

TEST_F(MenuQtTest, NothingIsChosenOffTheGuiThread) {
    unsigned chosen = 1;
    std::thread worker([&] { chosen = TrackPopupMenu(kItems, {40, 40}, &owner); });
    worker.join();
    EXPECT_EQ(chosen, 0u);
}

TEST(MenuWithoutDisplay, NothingIsChosen) {
    EXPECT_EQ(TrackPopupMenu(kItems, {40, 40}, nullptr), 0u);
}
