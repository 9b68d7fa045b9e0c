// SPDX-License-Identifier: GPL-3.0-or-later
// How the program feels on the offscreen display, in one run: the time to its first picture,
// its memory and CPU at rest, and how promptly the GUI thread answers while a party is played.
#include "Measuring.h"
#include "Velkor/shell/Application.h"
#include "Velkor/shell/MainFrame.h"
#include "platform/core/MessageLoop.h"
#include "platform/qt/Display.h"
#include "tarvel/dialogs/Registry.h"
#include "tests/qt/BoxAnswerer.h"
#include "tests/velkor/ViewTesting.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

using namespace measuring;
using namespace std::chrono_literals;

constexpr int kRestBeforeMemoryMs = 2000;
constexpr int kGameMs = 20000;
constexpr int kUserTickMs = 20;
// Boxes are answered slowly enough not to weigh on what is measured.
constexpr int kAnswerTickMs = 100;
constexpr int kStartLimitMs = 30000;
constexpr int kCloseLimitMs = 20000;

// An event filter sees a paint before it is done; the application sees it return. Tells when
// the first paint of one widget has ended.
class Application : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override {
        const bool firstPaint = receiver == watched && event->type() == QEvent::Paint;
        const bool result = QApplication::notify(receiver, event);
        if (firstPaint) {
            watched = nullptr;
            paintEndBootMs = BootMs();
            if (onPainted)
                onPainted();
        }
        return result;
    }

    QObject* watched = nullptr;
    double paintEndBootMs = NAN;
    std::function<void()> onPainted;
};

struct UserSide {
    int clicks = 0;
    int nextGames = 0;
    int gamesSeen = 0;
};

// The user's part: his first playable card when it is his turn, the next game when it is
// offered. The table is read only while no step works on it.
void PlayUserSide(CChildView& view, UserSide& user) {
    if (!view.IsIdle())
        return;
    user.gamesSeen = std::max(user.gamesSeen, view.rules.gameNumber);
    if (CCard* card = PlayableUserCard(view)) {
        QWidget* widget = platform::qt::Display::Instance()->WidgetOf(card);
        QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(10, 10));
        ++user.clicks;
    } else if (view.IsCommandEnabled(CChildView::ID_NEXT_GAME)) {
        view.OnCommand(CChildView::ID_NEXT_GAME);
        ++user.nextGames;
    }
}

// The first start asks for names unless told not to.
void SkipNamesDialog() {
    const auto key = platform::RegistryKey::Open(CChildView::kRegistryKey);
    Util_WriteBoolRegKey(key.get(), "RequestName", 0);
}

void ReportStartup(double processStart, double mainEntry, double paintEnd) {
    const double fromStart = paintEnd - processStart;
    const double fromMain = paintEnd - mainEntry;
    std::printf("startup  process start -> first paint of the view  %8.1f ms\n", fromStart);
    std::printf("         main() -> first paint of the view         %8.1f ms  (%.2f of it;"
                " the start is known to a clock tick, %.0f ms)\n",
                fromMain, fromMain / fromStart, 1e3 / static_cast<double>(sysconf(_SC_CLK_TCK)));
}

// A party at no tempo with animated cards and a capital of 100, for kGameMs or until it ends.
void MeasureGame(CChildView& view) {
    view.table.OnPublicSetting(CPagePublicSetting::IDC_SLIDER_RATE, 0);
    view.table.OnPublicSetting(CPagePublicSetting::IDC_CHECK_ANIM, 1);
    view.table.OnPublicSetting(CPagePublicSetting::IDC_RADIO_MONEY100, 1);
    TimerLateness timer;
    PostedLatency posted;
    UserSide user;
    std::function<void()> stop;
    QTimer userTick;
    QObject::connect(&userTick, &QTimer::timeout, [&] {
        PlayUserSide(view, user);
        if (view.partyEnded == 1 && view.IsIdle() && stop)
            stop();
    });
    const double cpuBefore = CpuMs();
    const auto start = Clock::now();
    timer.Start();
    posted.Start();
    userTick.start(kUserTickMs);
    view.OnCommand(CChildView::ID_NEW_PARTY);
    RunEvents(kGameMs, &stop);
    userTick.stop();
    timer.Stop();
    posted.Stop();
    const double wall = Ms(Clock::now() - start).count();
    std::printf("game     %.1f s, party %s, %d game(s) begun, %d click(s), %d next game(s);"
                " CPU %.1f %% of one core\n",
                wall / 1e3, view.partyEnded == 1 ? "ended" : "running", user.gamesSeen, user.clicks,
                user.nextGames, 100.0 * (CpuMs() - cpuBefore) / wall);
    ReportSpread("lateness of a 5 ms precise timer", SpreadOf(timer.lateness), kTimerPeriodMs);
    ReportSpread("wait of a call posted every 10 ms", SpreadOf(posted.waits),
                 Ms(kPostPeriod).count());
}

// Closes the frame as the user would and waits for it to go.
bool CloseFrame(CMainFrame& frame) {
    std::function<void()> stop;
    frame.onDestroyed = [&] {
        if (stop)
            stop();
    };
    platform::qt::Display::Instance()->WidgetOf(&frame)->close();
    if (!frame.IsDestroyed())
        RunEvents(kCloseLimitMs, &stop);
    frame.onDestroyed = nullptr;
    return frame.IsDestroyed();
}

// Until the first paint of the view; false when it does not come.
bool ShowFrame(CMainFrame& frame, Application& app) {
    if (!frame.Create())
        return false;
    app.watched = platform::qt::Display::Instance()->WidgetOf(&frame.view);
    std::function<void()> stop;
    app.onPainted = [&] {
        if (stop)
            stop();
    };
    frame.ShowWindow(true);
    RunEvents(kStartLimitMs, &stop);
    app.onPainted = nullptr;
    return !std::isnan(app.paintEndBootMs);
}

void ReportAnswered(const BoxAnswerer& answerer) {
    for (const QString& text : answerer.texts)
        std::printf("  (answered a box: %s)\n", text.simplified().toStdString().c_str());
}

} // namespace

int main(int argc, char** argv) {
    const double mainEntry = BootMs();
    const double processStart = ProcessStartBootMs();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QTemporaryDir runtime; // made with mode 0700
    const QTemporaryDir config;
    if (!runtime.isValid() || !config.isValid())
        return 1;
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));

    Application app(argc, argv);
    velkor::SetUpApplication();
    platform::MessageLoop loop;
    platform::qt::Display display(loop);
    SkipNamesDialog();
    BoxAnswerer answerer;
    answerer.timer.setInterval(kAnswerTickMs);
    CMainFrame frame;
    if (!ShowFrame(frame, app)) {
        std::fprintf(stderr, "the view was never painted\n");
        return 1;
    }
    // Nothing at rest may be woken by the measurement itself.
    answerer.timer.stop();
    std::printf("Velkor on the offscreen display, %u CPU(s)\n",
                std::thread::hardware_concurrency());
    ReportStartup(processStart, mainEntry, app.paintEndBootMs);
    RunEvents(kRestBeforeMemoryMs);
    ReportMemory("after 2 s at rest");
    MeasureIdle();
    answerer.timer.start(kAnswerTickMs);
    MeasureGame(frame.view);
    ReportMemory("after the game");
    ReportAnswered(answerer);
    std::fflush(stdout);
    if (!CloseFrame(frame)) {
        std::fprintf(stderr, "the frame did not close\n");
        return 1;
    }
    return 0;
}
