// SPDX-License-Identifier: GPL-3.0-or-later
// The message box on the display: its buttons and answers, its layout in real fonts, a box
// ended from outside, a box asked for by a game step replacing the one shown, requests of two
// threads at once, a request dropped on its way, the closed box, and a screenshot.
#include "platform/core/Desktop.h"
#include "platform/core/MessageLoop.h"
#include "platform/qt/Display.h"
#include "tarvel/dialogs/BoxAnswer.h"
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
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

using platform::Rect;
using Request = CMessageBox::Request;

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

// The layout of a box before it shows: the client area of the template, no frame known.
CMessageBox::Layout LayoutOf(const Request& request) {
    const platform::Size client = CMessageBox::MapDialogRect(CMessageBox::kTemplate).GetSize();
    return CMessageBox::InitMessageBox(request, {client, client, 0});
}

// Waits for pred on this thread alone, so that the display does nothing meanwhile.
bool WaitWithoutTheDisplay(const std::function<bool()>& pred) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!pred()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::yield();
    }
    return true;
}

// A game step asking for a box on a worker. One still waiting when the test ends is ended, so
// that a failing test reports instead of hanging.
class Step {
public:
    Step(CMessageBox& box, Request request)
        : box_(box), thread_([this, request] { answer = box_.DoModal(request); }) {}
    ~Step() {
        const bool answered = QTest::qWaitFor(
            [this] {
                if (answer != -1)
                    return true;
                box_.EndDialog(CMessageBox::kEnded);
                return false;
            },
            10000);
        EXPECT_TRUE(answered) << "the step could not be ended";
        thread_.join();
    }
    std::atomic<int> answer{-1};

private:
    CMessageBox& box_;
    std::thread thread_;
};

class MessageBoxQtTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(view.CreateWnd(nullptr, {0, 0, 800, 600})); }

    // Runs request modally and does act on the box once it shows; the box's result.
    int RunWith(const Request& request, const std::function<void(MessageBoxDialog&)>& act) {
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
        return box.DoModal(request);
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
    const std::string message = "Начать новую партию?\nДанная партия будет прервана!";
    for (const Case& c : cases) {
        QStringList shown;
        QString caption;
        QString text;
        const int result = RunWith({message, c.flags}, [&](MessageBoxDialog& d) {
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
        EXPECT_EQ(text.toStdString(), message);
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
    for (const Case& c : cases)
        EXPECT_EQ(RunWith({"Вы отключились от сети!", c.flags}, c.act), c.result) << c.flags;
}

TEST_F(MessageBoxQtTest, DialogIsLaidOutAsCalculated) {
    const Request request{"Начать новую партию?\nДанная партия будет прервана!",
                          CMessageBox::kOkCancel};
    RunWith(request, [&](MessageBoxDialog& d) {
        const CMessageBox::Layout l = LayoutOf(request);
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
    EXPECT_EQ(CMessageBox::GetSizeText("iiiiiiiiii\nШШШШШШШ"),
              (platform::Size{narrow, 2 * line.cy}));
    EXPECT_EQ(CMessageBox::GetSizeText("abc\nWWW").cx, platform::MeasureText(font, "WWW").cx)
        << "the later line";
    EXPECT_EQ(CMessageBox::GetSizeText("WWW\nabc").cx, platform::MeasureText(font, "abc").cx)
        << "the later line";
}

TEST_F(MessageBoxQtTest, IconIsTheLibrarysWhereItHasOne) {
    const bool carried =
        !TarvelResources().Find(platform::ResourceType::Icon, CMessageBox::kIconId).empty();
    RunWith({"Файл справки не найден!", CMessageBox::kOneButton}, [&](MessageBoxDialog& d) {
        for (QLabel* label : d.findChildren<QLabel*>()) {
            if (label->text().isEmpty()) {
                EXPECT_EQ(label->pixmap().isNull(), !carried);
            }
        }
        d.close();
    });
}

TEST_F(MessageBoxQtTest, BoxEndedFromOutsideAnswersZero) {
    EXPECT_EQ(RunWith({"Начать новую партию?", CMessageBox::kYesNo},
                      [&](MessageBoxDialog&) { box.EndDialog(CMessageBox::kEnded); }),
              0);
    EXPECT_EQ(OpenBox(), nullptr);
}

TEST_F(MessageBoxQtTest, MessageFromAGameStepReplacesTheOpenBox) {
    std::unique_ptr<Step> step;
    const int first =
        RunWith({"Начать новую партию?", CMessageBox::kYesNo}, [&](MessageBoxDialog&) {
            step = std::make_unique<Step>(
                box, Request{"Пересдача: у игрока все четыре девятки!", CMessageBox::kOneButton});
        });
    EXPECT_EQ(first, 0) << "the first box was ended";
    ASSERT_TRUE(QTest::qWaitFor([] { return OpenBox() != nullptr; }, 10000));
    MessageBoxDialog* shown = OpenBox();
    EXPECT_EQ(Text(*shown), "Пересдача: у игрока все четыре девятки!");
    EXPECT_EQ(ShownButtons(*shown), QStringList{"ОК"});
    EXPECT_EQ(step->answer, -1) << "the step waits for its answer";
    QTest::mouseClick(Button(*shown, "ОК"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return step->answer != -1; }, 10000));
    EXPECT_EQ(step->answer, 1);
}

TEST_F(MessageBoxQtTest, GameStepEndsTheBoxItOpened) {
    Step step(box, {"Ждём ответа", CMessageBox::kOkCancel});
    ASSERT_TRUE(QTest::qWaitFor([] { return OpenBox() != nullptr; }, 10000));
    std::thread other([&] { box.EndDialog(CMessageBox::kEnded); });
    other.join();
    ASSERT_TRUE(QTest::qWaitFor([&] { return step.answer != -1; }, 10000));
    EXPECT_EQ(step.answer, 0);
    EXPECT_TRUE(QTest::qWaitFor([] { return OpenBox() == nullptr; }, 10000));
}

// Each request shows its own text and buttons and gets its own answer. A step's redeal message
// is asked while the display is held up: it ends the box shown at once, but cannot show yet.
// The command's question that comes next ends it in its turn, and the redeal never shows.
TEST_F(MessageBoxQtTest, LaterQuestionEndsAStepsMessageStillOnItsWay) {
    Step waiting(box, {"Ждём ответа", CMessageBox::kOkCancel});
    ASSERT_TRUE(QTest::qWaitFor([] { return OpenBox() != nullptr; }, 10000));
    Step redeal(box, {"Сдать карты заново!", CMessageBox::kOneButton});
    ASSERT_TRUE(WaitWithoutTheDisplay([&] { return waiting.answer != -1; }));
    EXPECT_EQ(waiting.answer, 0);

    QString text;
    QStringList buttons;
    const int question =
        RunWith({"Начать новую партию?", CMessageBox::kYesNo}, [&](MessageBoxDialog& d) {
            text = Text(d);
            buttons = ShownButtons(d);
            QTest::mouseClick(Button(d, "Да"), Qt::LeftButton);
        });
    EXPECT_EQ(question, 1);
    EXPECT_EQ(text, "Начать новую партию?");
    EXPECT_EQ(buttons, (QStringList{"Да", "Нет"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return redeal.answer != -1; }, 10000));
    EXPECT_EQ(redeal.answer, 0);
    loop.ProcessPending();
    EXPECT_EQ(OpenBox(), nullptr) << "the redeal never shows";
}

// Closed, the box ends the one open and answers every later request at once with 0, on the
// display's thread and on a worker, showing nothing.
TEST_F(MessageBoxQtTest, ClosedBoxEndsTheOpenOneAndShowsNoMore) {
    Step waiting(box, {"Ждём ответа", CMessageBox::kOkCancel});
    ASSERT_TRUE(QTest::qWaitFor([] { return OpenBox() != nullptr; }, 10000));
    box.Close();
    EXPECT_EQ(OpenBox(), nullptr) << "closed on the display's thread at once";
    ASSERT_TRUE(QTest::qWaitFor([&] { return waiting.answer != -1; }, 10000));
    EXPECT_EQ(waiting.answer, 0);

    EXPECT_EQ(box.DoModal({"Начать новую партию?", CMessageBox::kYesNo}), 0);
    int late = -1;
    std::thread step([&] { late = box.DoModal({"Сдать карты заново!", CMessageBox::kOneButton}); });
    step.join(); // the display does not run meanwhile
    EXPECT_EQ(late, 0);
    loop.ProcessPending();
    EXPECT_EQ(OpenBox(), nullptr);
}

CStep AwaitBox(CMessageBox& box, Request request, int& answer) {
    CBoxAnswer asked(box, std::move(request));
    answer = co_await asked;
}

// A step on the display's loop waits for its box without blocking the loop, and goes on with
// the answer of a click, of the box ended from outside, or of the box closed (the last case:
// a closed box stays closed).
TEST_F(MessageBoxQtTest, AStepOnTheLoopAwaitsItsBoxWithoutBlockingIt) {
    struct Case {
        const char* name;
        std::function<void(MessageBoxDialog&)> act;
        int answer;
    };
    const Case cases[] = {
        {"click", [](MessageBoxDialog& d) { QTest::mouseClick(Button(d, "ОК"), Qt::LeftButton); },
         1},
        {"ended", [&](MessageBoxDialog&) { box.EndDialog(CMessageBox::kFirst); }, 1},
        {"closed", [&](MessageBoxDialog&) { box.Close(); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int answer = -1;
        CStep step = AwaitBox(box, {"Сдать карты заново!", CMessageBox::kOneButton}, answer);
        step.Start(loop);
        ASSERT_TRUE(QTest::qWaitFor([] { return OpenBox() != nullptr; }, 10000));
        loop.ProcessPending();
        EXPECT_FALSE(step.Done()) << "the step waits, the loop does not";
        c.act(*OpenBox());
        ASSERT_TRUE(QTest::qWaitFor([&] { return step.Done(); }, 10000));
        EXPECT_EQ(answer, c.answer);
    }
}

// A step destroyed while its box shows is not resumed by the answer that comes later.
TEST_F(MessageBoxQtTest, AStepGoneWhileItsBoxShowsHearsNoAnswer) {
    int answer = -1;
    {
        CStep step = AwaitBox(box, {"Ждём ответа", CMessageBox::kOkCancel}, answer);
        step.Start(loop);
        ASSERT_TRUE(QTest::qWaitFor([] { return OpenBox() != nullptr; }, 10000));
    }
    box.EndDialog(CMessageBox::kFirst);
    ASSERT_TRUE(QTest::qWaitFor([] { return OpenBox() == nullptr; }, 10000));
    loop.ProcessPending();
    EXPECT_EQ(answer, -1);
}

TEST_F(MessageBoxQtTest, ScreenshotOfTwoLines) {
    const Request request{"Начать новую партию?\nДанная партия будет прервана!",
                          CMessageBox::kYesNo};
    QImage shot;
    RunWith(request, [&](MessageBoxDialog& d) {
        shot = d.grab().toImage();
        d.close();
    });
    ASSERT_FALSE(shot.isNull());
    const CMessageBox::Layout layout = LayoutOf(request);
    EXPECT_EQ(shot.size(), QSize(layout.client.cx, layout.client.cy));
    // Every line of the text is drawn: dark pixels in the upper and the lower half of its area.
    const Rect t = layout.text;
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

// A request whose way to the display is dropped, as when the loop goes before the box can
// show, answers 0 instead of waiting for ever. This test has a loop and a display of its own,
// whose wake only tells that the request is on its way: the display never runs.
TEST(MessageBoxDropTest, RequestDroppedOnItsWayAnswersZero) {
    auto loop = std::make_unique<platform::MessageLoop>();
    auto display = std::make_unique<platform::qt::Display>(*loop);
    std::atomic<bool> posted{false};
    loop->SetWakeHandler([&posted] { posted = true; });
    CMessageBox box;
    std::atomic<int> answer{-1};
    std::thread step([&] {
        answer = box.DoModal({"Сдать карты заново!", CMessageBox::kOneButton});
    });
    ASSERT_TRUE(WaitWithoutTheDisplay([&] { return posted.load(); }));
    display.reset();
    loop.reset();
    const bool answered = WaitWithoutTheDisplay([&] { return answer != -1; });
    EXPECT_TRUE(answered) << "the step waits for ever";
    if (!answered) {
        step.detach(); // nothing can end it any more
        return;
    }
    step.join();
    EXPECT_EQ(answer, 0);
}

} // namespace
