// SPDX-License-Identifier: GPL-3.0-or-later
// The chat board on the display: its input line is a real edit that tells the view of every
// change, holds at most 28 characters and shows the board's colours; the board paints the
// names and lines of its rows.
#include "Marlink/ui/ChatTablo.h"
#include "Marlink/ui/qt/MyEditWidget.h"
#include "platform/core/MessageLoop.h"
#include "platform/qt/Display.h"
#include "tests/tarvel/dialogs/DialogTesting.h"

#include <QLineEdit>
#include <QTest>

namespace {

// The view as the input line sees it: it keeps the text at every change notice.
class NoticedView : public platform::Wnd {
public:
    // The notice carries the edit itself in wParam, so its text is read while the notice is being
    // handled: one entry per notice, even when two texts are equal. The message then goes on to
    // the base class as usual.
    platform::LRESULT WindowProc(platform::UINT msg, platform::WPARAM wParam,
                                 platform::LPARAM lParam) override {
        if (msg == platform::WM_CHAT_CHANGED)
            texts.push_back(reinterpret_cast<CMyEdit*>(wParam)->GetText());
        return platform::Wnd::WindowProc(msg, wParam, lParam);
    }
    std::vector<std::string> texts;
};

class ChatQtTest : public ::testing::Test {
protected:
    void SetUp() override {
        marlink::qt::ShowInputLines();
        ASSERT_TRUE(view.CreateWnd(nullptr, {0, 0, 1000, 700}));
        ASSERT_TRUE(chat.Create(&view, true));
        chat.SetSize(CChatTablo::SizeClassOf(1000), 3);
        // Two pixels are left free at the right and bottom edges: the 265 by 60 board of three
        // players has its corner at 733, 638 in this 1000 by 700 view.
        chat.SetPos({1000 - 265 - 2, 700 - 60 - 2});
        display.WidgetOf(&view)->show();
        line = display.WidgetOf(&chat.input)->findChild<QLineEdit*>();
        ASSERT_NE(line, nullptr);
    }
    // The presenter factory is static and would outlive the fixture; emptied here, it does not
    // carry over into tests that run later in the same process.
    void TearDown() override { CMyEdit::SetPresenterFactory({}); }

    // The display holds on to the loop, so the loop comes first. Members are destroyed in reverse
    // order: the board goes before its view, and both before the display.
    platform::MessageLoop loop;
    platform::qt::Display display{loop};
    NoticedView view;
    CChatTablo chat;
    QLineEdit* line = nullptr;
};

TEST_F(ChatQtTest, EveryKeyTellsTheViewTheWholeLineUpTo28Characters) {
    TypeText(line, "abc");
    QTest::keyClick(line, Qt::Key_Backspace);
    EXPECT_EQ(view.texts, (std::vector<std::string>{"a", "ab", "abc", "ab"}));
    line->selectAll();
    QTest::keyClick(line, Qt::Key_Delete);
    EXPECT_EQ(view.texts.back(), "");
    // The limit counts characters, not bytes. Of the 42 characters typed the first 28 stay,
    // cutting the sixth word after three letters; in UTF-8 these 23 letters and 5 spaces take 51
    // bytes.
    TypeText(line, "Съешь же ещё этих мягких французских булок");
    EXPECT_EQ(chat.input.GetText(), "Съешь же ещё этих мягких фра");
    EXPECT_EQ(line->text().size(), CMyEdit::kMaxChars);
    EXPECT_EQ(line->palette().color(QPalette::Base), QColor(210, 240, 210));
    // The board's width of 265 less 5 pixels on either side.
    EXPECT_EQ(line->geometry().size(), QSize(255, 20));
}

TEST_F(ChatQtTest, TheBoardPaintsTheNamesAndLinesOfItsRows) {
    chat.SetPlayerName(1, "Боря");
    chat.SetPlayerName(2, "Вера");
    chat.SetLine(1, "привет!");
    chat.SetLine(2, "ходи уже");
    TypeText(line, "сейчас");
    const QImage image = display.WidgetOf(&chat)->grab().toImage();
    ASSERT_EQ(image.size(), QSize(265, 60));
    EXPECT_EQ(image.pixelColor(0, 0), QColor(255, 255, 255)) << "the outline";
    // With three players the input line covers 35 to 55 from the top, so a point at 58 shows the
    // board's own colour below it.
    EXPECT_EQ(image.pixelColor(3, 58), QColor(0, 80, 0)) << "the board";
    // Counts the matching pixels of an area. QRect's bottom and right are the last row and column
    // inside it, hence the inclusive bounds.
    const auto count = [&](const QRect& area, const std::function<bool(QColor)>& match) {
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                n += match(image.pixelColor(x, y));
        return n;
    };
    // The two matches differ in blue alone, so a name painted white or a line painted yellow is
    // not counted.
    const auto yellowish = [](QColor c) { return c.red() > 200 && c.blue() < 150; };
    const auto whitish = [](QColor c) { return c.red() > 200 && c.blue() > 200; };
    // Rows lie 15 pixels apart: the second is looked at from 16 to 28. More than ten pixels of the
    // colour prove that text is there without depending on the shapes of the font.
    for (int row = 0; row < 2; ++row) {
        EXPECT_GT(count({4, 15 * row + 1, 60, 13}, yellowish), 10) << "name " << row;
        EXPECT_GT(count({72, 15 * row + 1, 190, 13}, whitish), 10) << "line " << row;
    }
    EXPECT_TRUE(line->isVisible());
    Screenshot(*display.WidgetOf(&chat), "chat-board");
}

} // namespace
