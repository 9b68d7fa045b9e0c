// The message box on the display: its buttons and answers, its layout in real fonts, a box
// ended from outside, a box asked for by a game step replacing the one shown, and a
// screenshot.
#include "platform/core/Desktop.h"
#include "platform/core/MessageLoop.h"
#include "platform/qt/Display.h"
#include "tarvel/dialogs/MessageBox.h"
#include "tarvel/dialogs/qt/MessageBoxDialog.h"
#include "tarvel/resources/Resources.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

using platform::Rect;

namespace {

QRect ToQRect(const Rect& r) {
    return QRect(r.left, r.top, r.Width(), r.Height());
}

MessageBoxDialog* OpenBox() {
    auto* box = dynamic_cast<MessageBoxDialog*>(QApplication::activeModalWidget());
    return box && box->isVisible() ? box : nullptr;
}

QPushButton* Button(QWidget& box, const QString& text) {
    for (QPushButton* b : box.findChildren<QPushButton*>())
        if (b->text() == text)
            return b;
    return nullptr;
}

QStringList ShownButtons(QWidget& box) {
    QStringList shown;
    for (QPushButton* b : box.findChildren<QPushButton*>())
        if (b->isVisibleTo(&box))
            shown << b->text();
    return shown;
}

QString Text(QWidget& box) {
    for (QLabel* label : box.findChildren<QLabel*>())
        if (!label->text().isEmpty())
            return label->text();
    return {};
}

class MessageBoxQtTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(view.CreateWnd(nullptr, {0, 0, 800, 600})); }

    // Runs the box modally and does act on it once it shows; the box's result.
    int RunWith(const std::function<void(MessageBoxDialog&)>& act) {
        bool acted = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (MessageBoxDialog* shown = OpenBox(); shown && !acted) {
                acted = true;
                act(*shown);
            }
        });
        poll.start(5);
        QTimer rescue; // a box that is never answered fails the test instead of hanging it
        rescue.setSingleShot(true);
        QObject::connect(&rescue, &QTimer::timeout, [] {
            ADD_FAILURE() << "the box was not answered";
            if (QWidget* w = QApplication::activeModalWidget())
                w->close();
        });
        rescue.start(20000);
        return box.DoModal();
    }

    platform::MessageLoop loop;
    platform::qt::Display display{loop};
    platform::Wnd view;
    CMessageBox box{&view};
};

TEST_F(MessageBoxQtTest, ButtonsAndTheirAnswers) {
    struct Case {
        unsigned flags;
        QStringList shown;
        QString click;
        int result;
    };
    const Case cases[] = {
        {4, {"ОК"}, "ОК", 1},
        {8, {"ОК", "Отмена"}, "ОК", 1},
        {8, {"ОК", "Отмена"}, "Отмена", 2},
        {16, {"Да", "Нет"}, "Да", 1},
        {16, {"Да", "Нет"}, "Нет", 2},
    };
    for (const Case& c : cases) {
        box.flags = c.flags;
        box.message = "Начать новую партию?\nДанная партия будет прервана!";
        QStringList shown;
        QString caption;
        QString text;
        const int result = RunWith([&](MessageBoxDialog& d) {
            shown = ShownButtons(d);
            caption = d.windowTitle();
            text = Text(d);
            QPushButton* button = Button(d, c.click);
            ASSERT_NE(button, nullptr) << c.click.toStdString();
            QTest::mouseClick(button, Qt::LeftButton);
        });
        EXPECT_EQ(result, c.result) << c.flags << " " << c.click.toStdString();
        EXPECT_EQ(shown, c.shown) << c.flags;
        EXPECT_EQ(caption, "Внимание!");
        EXPECT_EQ(text.toStdString(), box.message);
    }
}

TEST_F(MessageBoxQtTest, CloseBoxAndEscapeAnswerTwoEnterOne) {
    struct Case {
        unsigned flags;
        std::function<void(MessageBoxDialog&)> act;
        int result;
    };
    const Case cases[] = {
        {16, [](MessageBoxDialog& d) { d.close(); }, 2},
        {4, [](MessageBoxDialog& d) { d.close(); }, 2},
        {8, [](MessageBoxDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }, 2},
        {8, [](MessageBoxDialog& d) { QTest::keyClick(&d, Qt::Key_Return); }, 1},
    };
    box.message = "Вы отключились от сети!";
    for (const Case& c : cases) {
        box.flags = c.flags;
        EXPECT_EQ(RunWith(c.act), c.result) << c.flags;
    }
}

TEST_F(MessageBoxQtTest, DialogIsLaidOutAsCalculated) {
    box.flags = CMessageBox::kOkCancel;
    box.message = "Начать новую партию?\nДанная партия будет прервана!";
    RunWith([&](MessageBoxDialog& d) {
        const CMessageBox::Layout& l = box.layout;
        EXPECT_EQ(d.size(), QSize(l.client.cx, l.client.cy));
        EXPECT_EQ(d.parentWidget(), display.WidgetOf(&view)) << "owned by the view";
        EXPECT_EQ(Button(d, "ОК")->geometry(), ToQRect(l.ok));
        EXPECT_EQ(Button(d, "Отмена")->geometry(), ToQRect(l.cancel));
        EXPECT_EQ(Button(d, "ОК")->size(), QSize(75, 21)) << "50 x 14 units at 6 x 12";
        for (QLabel* label : d.findChildren<QLabel*>()) {
            const QRect expected = label->text().isEmpty() ? QRect(11, 11, 32, 32) // the icon
                                                           : ToQRect(l.text);
            EXPECT_EQ(label->geometry(), expected);
        }
        // Real letters: the second line has more characters and is also the wider one here.
        const QFontMetrics metrics(d.font());
        EXPECT_EQ(l.text.Width(), metrics.horizontalAdvance("Данная партия будет прервана!"));
        EXPECT_EQ(l.text.Height(), 2 * metrics.height());
        EXPECT_EQ(l.client.cx, 30 + 32 + l.text.Width()) << "no frame is known before it shows";
        Button(d, "ОК")->click();
    });
}

TEST_F(MessageBoxQtTest, ReferenceLineIsChosenByCharactersNotByWidth) {
    const platform::Font& font = CMessageBox::kDialogFont;
    const int narrow = platform::MeasureText(font, "iiiiiiiiii").cx;
    const int wide = platform::MeasureText(font, "ШШШШШШШ").cx;
    ASSERT_LT(narrow, wide);
    const platform::Size line = platform::MeasureText(font, "x");
    box.message = "iiiiiiiiii\nШШШШШШШ";
    EXPECT_EQ(box.GetSizeText(), (platform::Size{narrow, 2 * line.cy}));
    box.message = "abc\nWWW";
    EXPECT_EQ(box.GetSizeText().cx, platform::MeasureText(font, "WWW").cx) << "the later line";
    box.message = "WWW\nabc";
    EXPECT_EQ(box.GetSizeText().cx, platform::MeasureText(font, "abc").cx) << "the later line";
}

TEST_F(MessageBoxQtTest, IconIsTheLibrarysWhereItHasOne) {
    const bool carried =
        !TarvelResources().Find(platform::ResourceType::Icon, CMessageBox::kIconId).empty();
    box.flags = CMessageBox::kOneButton;
    box.message = "Файл справки не найден!";
    RunWith([&](MessageBoxDialog& d) {
        for (QLabel* label : d.findChildren<QLabel*>()) {
            if (label->text().isEmpty()) {
                EXPECT_EQ(label->pixmap().isNull(), !carried);
            }
        }
        d.close();
    });
}

TEST_F(MessageBoxQtTest, BoxEndedFromOutsideAnswersZero) {
    box.flags = CMessageBox::kYesNo;
    box.message = "Начать новую партию?";
    EXPECT_EQ(RunWith([&](MessageBoxDialog&) { box.EndDialog(CMessageBox::kEnded); }), 0);
    EXPECT_EQ(OpenBox(), nullptr);
}

TEST_F(MessageBoxQtTest, MessageFromAGameStepReplacesTheOpenBox) {
    box.flags = CMessageBox::kYesNo;
    box.message = "Начать новую партию?";
    std::atomic<int> second{-1};
    std::thread step;
    const int first = RunWith([&](MessageBoxDialog&) {
        step = std::thread([&] {
            box.EndDialog(CMessageBox::kEnded);
            box.message = "Пересдача: у игрока все четыре девятки!";
            box.flags = CMessageBox::kOneButton;
            second = box.DoModal();
        });
    });
    EXPECT_EQ(first, 0) << "the first box was ended";
    ASSERT_TRUE(QTest::qWaitFor([] { return OpenBox() != nullptr; }, 10000));
    MessageBoxDialog* shown = OpenBox();
    EXPECT_EQ(Text(*shown), "Пересдача: у игрока все четыре девятки!");
    EXPECT_EQ(ShownButtons(*shown), QStringList{"ОК"});
    EXPECT_EQ(second, -1) << "the step waits for its answer";
    QTest::mouseClick(Button(*shown, "ОК"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return second != -1; }, 10000));
    step.join();
    EXPECT_EQ(second, 1);
}

TEST_F(MessageBoxQtTest, GameStepEndsTheBoxItOpened) {
    box.flags = CMessageBox::kOkCancel;
    box.message = "Ждём ответа";
    std::atomic<int> answer{-1};
    std::thread step([&] { answer = box.DoModal(); });
    ASSERT_TRUE(QTest::qWaitFor([] { return OpenBox() != nullptr; }, 10000));
    std::thread other([&] { box.EndDialog(CMessageBox::kEnded); });
    other.join();
    ASSERT_TRUE(QTest::qWaitFor([&] { return answer != -1; }, 10000));
    step.join();
    EXPECT_EQ(answer, 0);
    QTest::qWait(20);
    EXPECT_EQ(OpenBox(), nullptr);
}

TEST_F(MessageBoxQtTest, ScreenshotOfTwoLines) {
    box.flags = CMessageBox::kYesNo;
    box.message = "Начать новую партию?\nДанная партия будет прервана!";
    QImage shot;
    RunWith([&](MessageBoxDialog& d) {
        shot = d.grab().toImage();
        d.close();
    });
    ASSERT_FALSE(shot.isNull());
    EXPECT_EQ(shot.size(), QSize(box.layout.client.cx, box.layout.client.cy));
    // Every line of the text is drawn: dark pixels in the upper and the lower half of its area.
    const Rect t = box.layout.text;
    auto inked = [&](int top, int bottom) {
        for (int y = top; y < bottom; ++y)
            for (int x = t.left; x < t.right; ++x)
                if (qGray(shot.pixel(x, y)) < 100)
                    return true;
        return false;
    };
    EXPECT_TRUE(inked(t.top, t.top + t.Height() / 2));
    EXPECT_TRUE(inked(t.top + t.Height() / 2, t.bottom));
    QDir().mkpath(VELKOR_SCREENSHOT_DIR);
    EXPECT_TRUE(shot.save(VELKOR_SCREENSHOT_DIR "/message_box_two_lines.png"));
}

} // namespace
