// SPDX-License-Identifier: GPL-3.0-or-later
// The message box's arithmetic and its answer where nobody can be asked. Without a font
// engine a character of the 11-pixel dialog font is 6 pixels wide and 11 high, one of the
// 12-pixel caption font 6 by 12; the dialog's base units are then 6 x 11, so the buttons of
// the template (50 x 14 units) are 75 x 19 pixels.
#include "tarvel/dialogs/MessageBox.h"

#include "platform/core/Desktop.h"

#include <gtest/gtest.h>
#include <string>
#include <thread>

using platform::Rect;
using platform::Size;

namespace {

TEST(MessageBoxTest, StartsAsTheTableExpects) {
    const CMessageBox box;
    EXPECT_EQ(box.parent, nullptr);
    const CMessageBox::Request request;
    EXPECT_EQ(request.caption, "Внимание!");
    EXPECT_EQ(request.flags, 0u);
    EXPECT_TRUE(request.message.empty());
}

TEST(MessageBoxTest, TemplateMapsThroughTheDialogFont) {
    EXPECT_EQ(CMessageBox::MapDialogRect(CMessageBox::kOkTemplate), (Rect{53, 95, 128, 114}));
    EXPECT_EQ(CMessageBox::MapDialogRect(CMessageBox::kCancelTemplate), (Rect{150, 95, 225, 114}));
    EXPECT_EQ(CMessageBox::MapDialogRect(CMessageBox::kTemplate), (Rect{0, 0, 279, 124}));
}

TEST(MessageBoxTest, TextBlockIsTheLongestLineByCharactersTimesTheLines) {
    struct Case {
        const char* message;
        Size expected;
    };
    const Case cases[] = {
        {"Ваш ход!", {48, 11}},            // a message without a break
        {"iiiiiiiiii\nШШШШШШШ", {60, 22}}, // ten narrow over seven wide
        {"Начать новую партию?\nДанная партия будет прервана!", {174, 22}},
        {"ab\r\ncd", {12, 22}}, // "\r" is no character
        {"a\n\nb", {6, 33}},    // an empty line counts
        {"", {0, 11}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CMessageBox::GetSizeText(c.message), c.expected) << c.message;
}

TEST(MessageBoxTest, CaptionIsMeasuredWithOneMoreW) {
    const std::string caption = CMessageBox::Request{}.caption;
    EXPECT_EQ(CMessageBox::GetSizeCaption(caption), (Size{60, 12})) << "\"Внимание!W\"";
    EXPECT_EQ(CMessageBox::GetSizeCaption(caption),
              platform::MeasureText(CMessageBox::kCaptionFont, "Внимание!W"));
}

TEST(MessageBoxTest, BorderIsHalfTheFrameBesideTheCaptionBar) {
    EXPECT_EQ(CMessageBox::GetBorder({{289, 167}, {279, 124}, 22}), (Size{5, 10}))
        << "(167 - 124 - 22) / 2 truncates";
}

struct LayoutCase {
    const char* what;
    unsigned flags;
    const char* message;
    const char* caption;
    Size windowSize; // with a frame of 4 on each side and a caption bar of 20
    Rect ok;
    Rect cancel; // empty when hidden
    const char* okText;
    const char* cancelText;
};

class MessageBoxLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(MessageBoxLayoutTest, SizesTheBoxAndPlacesTheButtons) {
    const LayoutCase& c = GetParam();
    const CMessageBox::Layout l =
        CMessageBox::InitMessageBox({c.message, c.flags, c.caption}, {{287, 152}, {279, 124}, 20});
    EXPECT_EQ(l.window, c.windowSize);
    EXPECT_EQ(l.client, (Size{c.windowSize.cx - 8, c.windowSize.cy - 28}));
    EXPECT_EQ(l.text, Rect::FromPosSize({52, 10}, CMessageBox::GetSizeText(c.message)));
    EXPECT_EQ(l.ok, c.ok);
    EXPECT_EQ(l.cancelShown, !c.cancel.IsRectEmpty());
    if (l.cancelShown) {
        EXPECT_EQ(l.cancel, c.cancel);
    }
    EXPECT_EQ(l.okText, c.okText);
    EXPECT_EQ(l.cancelText, c.cancelText);
}

// Width: 3 x 10 + 2 x 4 + 32 + the wider of text and caption, at least 90, and with two
// buttons at least 2 (4 + 10) + 4 + 75 + 75 = 182. Height: 2 x 4 + 20 + the higher of the
// text and 32, + 19 + 30 with buttons or + 20 without.
INSTANTIATE_TEST_SUITE_P(
    Flags, MessageBoxLayoutTest,
    ::testing::Values(
        LayoutCase{"one button, caption wider than the text",
                   4,
                   "Ваш ход!",
                   "Внимание!",
                   {130, 109},
                   {24, 52, 99, 71},
                   {},
                   "ОК",
                   "Отмена"},
        LayoutCase{"two lines, yes and no",
                   16,
                   "Начать новую партию?\nДанная партия будет прервана!",
                   "Внимание!",
                   {244, 109},
                   {41, 52, 116, 71},
                   {120, 52, 195, 71},
                   "Да",
                   "Нет"},
        LayoutCase{
            "never narrower than 90", 4, "Да", "", {90, 109}, {4, 52, 79, 71}, {}, "ОК", "Отмена"},
        LayoutCase{"room for two buttons",
                   8,
                   "Да",
                   "",
                   {182, 109},
                   {10, 52, 85, 71},
                   {89, 52, 164, 71},
                   "ОК",
                   "Отмена"},
        LayoutCase{"a long caption widens the box",
                   4,
                   "Да",
                   "Очень длинный заголовок окна",
                   {244, 109},
                   {81, 52, 156, 71},
                   {},
                   "ОК",
                   "Отмена"},
        LayoutCase{"four lines are higher than the icon",
                   4,
                   "1\n2\n3\n4",
                   "Внимание!",
                   {130, 121},
                   {24, 64, 99, 83},
                   {},
                   "ОК",
                   "Отмена"},
        LayoutCase{"no button row",
                   0,
                   "Да",
                   "Внимание!",
                   {130, 80},
                   {-16, 23, 59, 42},
                   {63, 23, 138, 42},
                   "ОК",
                   "Отмена"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(MessageBoxTest, NobodyToAskAnswersAsAUserWhoClosesTheBox) {
    struct Case {
        unsigned flags;
        int answer;
    };
    for (const Case c : {Case{4, 1}, Case{8, 2}, Case{16, 2}}) {
        CMessageBox box;
        EXPECT_EQ(CMessageBox::UnattendedAnswer(c.flags), c.answer) << c.flags;
        EXPECT_EQ(box.DoModal({"Вы отключились от сети!", c.flags}), c.answer) << c.flags;
        box.EndDialog(CMessageBox::kEnded); // nothing is open: nothing happens
        EXPECT_EQ(box.DoModal({"Вы отключились от сети!", c.flags}), c.answer) << c.flags;
    }
}

TEST(MessageBoxTest, WorkerGetsTheAnswerToo) {
    CMessageBox box;
    int answer = -1;
    std::thread step([&] { answer = box.DoModal({"Ждём", CMessageBox::kOkCancel}); });
    step.join();
    EXPECT_EQ(answer, CMessageBox::kSecond);
}

// Closed, the box answers every request with 0, on any thread, whatever its buttons.
TEST(MessageBoxTest, ClosedBoxAnswersZero) {
    CMessageBox box;
    box.Close();
    for (const unsigned flags : {4u, 8u, 16u}) {
        EXPECT_EQ(box.DoModal({"Сдать карты заново!", flags}), CMessageBox::kEnded) << flags;
        int answer = -1;
        std::thread step([&] { answer = box.DoModal({"Сдать карты заново!", flags}); });
        step.join();
        EXPECT_EQ(answer, CMessageBox::kEnded) << flags;
    }
}

} // namespace
