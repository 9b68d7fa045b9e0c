// How the program feels on the offscreen display, in one run: the time to its first picture,
// its memory and CPU at rest, and how promptly the GUI thread answers while a party is played.
#include "Velkor/shell/Application.h"
#include "Velkor/shell/MainFrame.h"
#include "platform/core/MessageLoop.h"
#include "platform/qt/Display.h"
#include "tarvel/dialogs/Registry.h"
#include "tests/qt/BoxAnswerer.h"
#include "tests/velkor/ViewTesting.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using Ms = std::chrono::duration<double, std::milli>;
using namespace std::chrono_literals;

constexpr int kTimerPeriodMs = 5;
constexpr auto kPostPeriod = 10ms;
constexpr int kRestBeforeMemoryMs = 2000;
constexpr int kIdleMs = 10000;
constexpr int kGameMs = 20000;
constexpr int kUserTickMs = 20;
// Boxes are answered slowly enough not to weigh on what is measured.
constexpr int kAnswerTickMs = 100;
constexpr int kStartLimitMs = 30000;
constexpr int kCloseLimitMs = 20000;

double BootMs() {
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// When the process began, in ms since boot: field 22 of /proc/self/stat, in clock ticks. The
// name (field 2) may hold spaces and brackets, so the count starts after its last bracket.
double ProcessStartBootMs() {
    std::ifstream stat("/proc/self/stat");
    const std::string text{std::istreambuf_iterator<char>(stat), {}};
    const std::size_t nameEnd = text.rfind(')');
    if (nameEnd == std::string::npos)
        return NAN;
    std::istringstream fields(text.substr(nameEnd + 1));
    std::string field;
    int k = 2;
    while (k < 22 && fields >> field)
        ++k;
    if (k != 22)
        return NAN;
    char* end = nullptr;
    const double ticks = std::strtod(field.c_str(), &end);
    if (*end != '\0')
        return NAN;
    return ticks * 1e3 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// A line of /proc/self/status given in kB ("VmRSS", "VmHWM"), in MiB; NaN when missing.
double StatusMiB(const std::string& name) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(name + ":", 0) == 0)
            return std::strtod(line.c_str() + name.size() + 1, nullptr) / 1024.0;
    return NAN;
}

double CpuMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
    };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// The event loop for ms, or until stop is called first.
void RunEvents(int ms, std::function<void()>* stop = nullptr) {
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    if (stop)
        *stop = [&loop] { loop.quit(); };
    loop.exec();
    if (stop)
        *stop = nullptr;
}

struct Spread {
    double p50 = NAN;
    double p99 = NAN;
    double max = NAN;
    std::size_t count = 0;
};

// Nearest-rank percentiles.
Spread SpreadOf(std::vector<double> samples) {
    if (samples.empty())
        return {};
    std::sort(samples.begin(), samples.end());
    const auto at = [&](double q) {
        const auto rank = static_cast<std::size_t>(std::ceil(q * samples.size()));
        return samples[std::clamp<std::size_t>(rank, 1, samples.size()) - 1];
    };
    return {at(0.50), at(0.99), samples.back(), samples.size()};
}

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

// How late a precise 5 ms timer comes on the GUI thread: each interval between two timeouts
// less the period.
class TimerLateness {
public:
    TimerLateness() {
        timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer, &QTimer::timeout, [this] { Tick(); });
    }
    void Start() {
        last = Clock::now();
        timer.start(kTimerPeriodMs);
    }
    void Stop() { timer.stop(); }

    std::vector<double> lateness;

private:
    void Tick() {
        const auto now = Clock::now();
        lateness.push_back(Ms(now - last).count() - kTimerPeriodMs);
        last = now;
    }

    QTimer timer;
    Clock::time_point last;
};

// How long a call posted from another thread every 10 ms waits before it runs on the GUI
// thread.
class PostedLatency {
public:
    ~PostedLatency() { Stop(); }
    void Start() {
        running = true;
        poster = std::thread([this] { Post(); });
    }
    void Stop() {
        running = false;
        if (poster.joinable())
            poster.join();
    }

    // Filled on the GUI thread only.
    std::vector<double> waits;

private:
    void Post() {
        auto next = Clock::now();
        while (running) {
            next += kPostPeriod;
            std::this_thread::sleep_until(next);
            const auto sent = Clock::now();
            QMetaObject::invokeMethod(
                &receiver, [this, sent] { waits.push_back(Ms(Clock::now() - sent).count()); },
                Qt::QueuedConnection);
        }
    }

    // Goes before waits, and takes the calls still queued with it.
    QObject receiver;
    std::atomic<bool> running{false};
    std::thread poster;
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

void ReportMemory(const char* when) {
    const double rss = StatusMiB("VmRSS");
    const double hwm = StatusMiB("VmHWM");
    std::printf("memory   VmRSS %.1f MiB, VmHWM %.1f MiB (RSS/HWM %.2f) %s\n", rss, hwm, rss / hwm,
                when);
}

void MeasureIdle() {
    const double cpuBefore = CpuMs();
    const auto start = Clock::now();
    RunEvents(kIdleMs);
    const double wall = Ms(Clock::now() - start).count();
    const double cpu = CpuMs() - cpuBefore;
    std::printf("idle     CPU %.1f ms in %.0f ms of wall time: %.3f %% of one core\n", cpu, wall,
                100.0 * cpu / wall);
}

void ReportSpread(const char* what, const Spread& s, double periodMs) {
    std::printf("  %-34s p50 %6.3f  p99 %6.3f  max %7.3f ms  p99/period %.3f  (%zu samples)\n",
                what, s.p50, s.p99, s.max, s.p99 / periodMs, s.count);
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
