// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgramPeer.h"

#include "Marlink/shell/Application.h"
#include "Marlink/ui/qt/ConnectDialogWidget.h"
#include "tarvel/dialogs/qt/NameDialogWidget.h"
#include "tests/qt/ShellTesting.h"
#include "tests/tarvel/dialogs/DialogTesting.h"

#include <QAction>
#include <QComboBox>
#include <QEventLoop>
#include <QImage>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QToolBar>
#include <algorithm>
#include <ctime>

namespace marlinktest {

using namespace std::chrono_literals;

namespace {

// The shuffles of the process: one second after the other from a fixed first, so that the
// dealer's deals replay from run to run.
std::time_t programSecond = 1700003000;

// The first modal dialog of type D that shows while the object lives gets act, once (the
// dialogs have no meta-object of their own, hence the dynamic cast).
template <class D> class ModalAnswer {
public:
    // The dialog is found by polling, because the code that opens it is held up while it is shown.
    // The object therefore has to exist before the step that opens the dialog, and live until the
    // dialog has closed.
    explicit ModalAnswer(std::function<void(D&)> act) {
        QObject::connect(&poll, &QTimer::timeout, [this, act] {
            auto* dialog = dynamic_cast<D*>(QApplication::activeModalWidget());
            if (answered || !dialog || !dialog->isVisible())
                return;
            // Set before act runs, so that a tick arriving during act cannot answer the dialog a
            // second time.
            answered = true;
            act(*dialog);
        });
        poll.start(5);
    }
    // Says that the dialog came up, not that act found the controls it looked for.
    bool answered = false;

private:
    // Its handler uses this object; as a member the timer dies with it, and no tick comes later.
    QTimer poll;
};

// A null widget is passed over, so callers can hand in the result of a lookup unchecked.
void Click(QWidget* widget) {
    if (widget)
        QTest::mouseClick(widget, Qt::LeftButton);
}

} // namespace

// The environment has to be set before the QApplication is made, since Qt chooses its platform
// plugin then. The display comes after the application because widgets need one.
ProgramPeer::ProgramPeer(nettest::NamespaceChild* child, const std::string& name,
                         const std::string& tag, const std::string& shotFolder)
    : child(child), name(name), tag(tag), shotFolder(shotFolder) {
    // As the tests' main does: no display needed, and no user's settings touched.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    // QApplication keeps references to argc and argv, so they have to outlive the constructor,
    // hence static.
    static int argc = 1;
    static char program[] = "Marlink";
    static char* argv[] = {program, nullptr};
    app = std::make_unique<QApplication>(argc, argv);
    marlink::SetUpApplication();
    display = std::make_unique<platform::qt::Display>(loop);
    // The first reading is 1700003000 and the next 1700003001, whatever the real time. The clock
    // is shared by the whole process.
    CPack::secondsClock = [] { return programSecond++; };
}

// The main window goes first, while the display and the application its widgets depend on are
// still alive.
ProgramPeer::~ProgramPeer() {
    frame.reset();
    answerer.reset();
}

QWidget* ProgramPeer::WidgetOf(const platform::Wnd& wnd) const {
    return display->WidgetOf(&wnd);
}

// Fails early without usable temporary folders or card faces. The name dialog's answer is set up
// before the frame is made and stays until the return, so it covers every step of the start.
bool ProgramPeer::Start() {
    if (!runtime.isValid() || !config.isValid() || !marlink::FaceLibraryLoads())
        return false;
    // A first start asks for the name.
    const ModalAnswer<tarvel::qt::NameDialogWidget> naming([this](QDialog& dialog) {
        auto* combo = dialog.findChild<QComboBox*>();
        if (!combo || !combo->lineEdit())
            return;
        // Selects what the field already holds, so that the typed name replaces it instead of
        // being added to it.
        QTest::keyClick(combo->lineEdit(), Qt::Key_A, Qt::ControlModifier);
        TypeText(combo->lineEdit(), QString::fromStdString(name));
        Click(dialog.findChild<QPushButton*>("1"));
    });
    frame = std::make_unique<CMainFrame>();
    if (!frame->Create())
        return false;
    // From here on Until knows when the window has gone and leaves its view alone.
    frame->onDestroyed = [this] { destroyed = true; };
    if (beforeShow)
        beforeShow();
    frame->ShowWindow(true);
    answerer = std::make_unique<BoxAnswerer>();
    answerer->other = "Да";
    // Seat 1 is the peer's own, so its name there proves that the name given in the dialog reached
    // the table.
    return QTest::qWaitForWindowExposed(WidgetOf(*frame)) &&
           View().table.Player(1).GetName() == name;
}

// A missing or disabled button gives false without a click, so a wait can call this again and
// again until the button is offered.
bool ProgramPeer::ClickButton(unsigned command) {
    QAction* action = frame->toolBar.Action(command);
    if (!action || !action->isEnabled())
        return false;
    Click(frame->toolBar.Widget()->widgetForAction(action));
    return true;
}

bool ProgramPeer::ConnectAutomatically(int role, const std::string& shot) {
    return Connect(
        [](QDialog& dialog) {
            Click(dialog.findChild<QRadioButton*>(
                QString::number(marlink::qt::ConnectDialogWidget::IDC_RADIO_AUTOMATIC)));
        },
        role, shot);
}

bool ProgramPeer::ConnectByHand(bool create, int port) {
    using Dialog = marlink::qt::ConnectDialogWidget;
    const auto choose = [create, port](QDialog& dialog) {
        const auto control = [&](int id) {
            return dialog.findChild<QWidget*>(QString::number(id));
        };
        Click(control(Dialog::IDC_RADIO_MANUAL));
        Click(control(create ? Dialog::IDC_RADIO_CREATE : Dialog::IDC_RADIO_JOIN));
        // The address is typed for a created game too, though the role then expected is the
        // host's.
        if (auto* address = dialog.findChild<QComboBox*>(); address && address->lineEdit()) {
            QTest::keyClick(address->lineEdit(), Qt::Key_A, Qt::ControlModifier);
            TypeText(address->lineEdit(), "127.0.0.1");
        }
        if (QWidget* edit = control(Dialog::IDC_EDIT_PORT)) {
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
            TypeText(edit, QString::number(port));
        }
    };
    return Connect(choose, create ? CDirectPlay::kHost : CDirectPlay::kClient, {});
}

bool ProgramPeer::Connect(const std::function<void(QDialog&)>& choose, int role,
                          const std::string& shot) {
    // The general box answerer is off while the connection dialog is up, which leaves the dialog
    // to choosing.
    answerer->on = false;
    const ModalAnswer<marlink::qt::ConnectDialogWidget> choosing([&choose](QDialog& dialog) {
        choose(dialog);
        Click(dialog.findChild<QPushButton*>("1"));
    });
    // The dialog runs within this click, and choosing answers it from its timer; the answerer can
    // come back on afterwards.
    const bool clicked = ClickButton(CChildView::ID_CONNECT);
    answerer->on = true;
    // The search is short on a LAN: its last picture is kept.
    QImage searching;
    const CSearchPlayers& search = View().searchWindow;
    const bool connected = Until(
        [&] {
            // Each check while the search shows replaces the picture, so the last one taken before
            // the window hides remains.
            if (!shot.empty() && search.IsWindowVisible())
                searching = WidgetOf(*frame)->grab().toImage();
            return View().directPlay.role == role && !search.IsWindowVisible() && Quiet();
        },
        30s, false);
    // When a shot was asked for, a search window that was never seen counts as a failure, as does
    // a file that cannot be written.
    const bool pictured = shot.empty() || (!searching.isNull() && searching.save(ShotPath(shot)));
    return clicked && choosing.answered && connected && pictured;
}

// The wait runs an event loop of its own, as the program does. A wait made of processEvents
// calls between sleeps stopped getting the display's wake-ups after some thousand pumps, while
// the steps posted their next turn at pace 0; Qt's part in that is not understood.
bool ProgramPeer::Until(const std::function<bool()>& done, std::chrono::milliseconds timeout,
                        bool play) {
    // The party is followed first, so done sees an up-to-date partiesEnded, and play comes last,
    // so no card is laid once done holds. After the window is destroyed only done is still asked,
    // which lets Close wait for that very event.
    const auto check = [&] {
        if (!destroyed)
            FollowParty();
        if (done())
            return true;
        if (play && !destroyed)
            Play();
        return false;
    };
    if (check())
        return true;
    // Hides the member of the same name, the platform's message loop, within this method.
    QEventLoop loop;
    QTimer tick;
    bool met = false;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        if (check()) {
            met = true;
            loop.quit();
        }
    });
    // With the loop as its context the timer is dropped when the loop goes, so a wait that ends
    // early leaves no late call to a dead loop.
    QTimer::singleShot(timeout, &loop, &QEventLoop::quit);
    tick.start(5);
    loop.exec();
    // The last check catches a condition that came true between the final tick and the timeout.
    // After a success it is skipped, which matters for a done that acts, such as the click in
    // StartParty.
    return met || check();
}

// Counts a party only when it was first seen under way: partyEnded read as true, false, false,
// true adds one, while a view that starts with true adds none. It relies on being called at every
// check.
void ProgramPeer::FollowParty() {
    if (!View().partyEnded)
        inParty = true;
    if (inParty && View().partyEnded)
        inParty = false, ++partiesEnded;
}

// Clicks the first card the user may lay while it is his turn and nothing moves, or the next
// game's button when it is offered.
void ProgramPeer::Play() {
    CChildView& view = View();
    if (!Quiet())
        return;
    if (view.nextGameEnabled == 1) {
        ClickButton(CChildView::ID_NEXT_GAME);
        return;
    }
    if (!view.TakesPart() || view.rules.currentPlayer != 1 || view.rules.playableCards.empty() ||
        !view.clickEnabled)
        return;
    // The first playable entry names a card by suit and rank; the card itself is then looked up in
    // the hand of seat 1.
    const PlayableCard& entry = view.rules.playableCards.front();
    CCard* card = CGameRules::FindHandCard(view.table, 1, entry.suit, entry.rank);
    if (!card)
        return;
    if (beforeClick)
        beforeClick();
    QTest::mouseClick(WidgetOf(*card), Qt::LeftButton, {}, QPoint(10, 10));
}

// Stops the timer itself, while Connect only clears the answerer's flag and lets the timer run on.
void ProgramPeer::AnswerBoxes(bool on) {
    if (on)
        answerer->timer.start();
    else
        answerer->timer.stop();
}

bool ProgramPeer::Barrier(bool play) {
    if (!child)
        return false;
    // The signal goes out before the wait, since the test holds its word back until the peer has
    // arrived.
    child->SignalReady();
    // The wait asks more than once; the word is read once.
    bool go = false;
    // Asking with a zero wait keeps the display's events running between two asks.
    return Until([&] { return go || (go = child->WaitForGo(0ms)); }, 120s, play);
}

// The first condition does the clicking itself and holds as soon as a click is made, so the button
// is pressed once. Each of the two waits has its own 30 seconds.
bool ProgramPeer::StartParty() {
    return Until([&] { return Quiet() && ClickButton(CChildView::ID_NEW_PARTY); }, 30s) &&
           Until([&] { return !View().partyEnded; }, 30s);
}

bool ProgramPeer::PlayParty() {
    // Taken at the call, so a party already under way counts as the one to be played.
    const int before = partiesEnded;
    return Until([&] { return partiesEnded > before && Quiet(); }, 90s);
}

void ProgramPeer::Type(const QString& text) {
    if (auto* line = WidgetOf(View().chat.input)->findChild<QLineEdit*>())
        TypeText(line, text);
}

void ProgramPeer::Backspace() {
    if (auto* line = WidgetOf(View().chat.input)->findChild<QLineEdit*>())
        QTest::keyClick(line, Qt::Key_Backspace);
}

bool ProgramPeer::CloseStatistics() {
    const platform::Rect ok = View().statistics.closeRect;
    // Clicks the middle of the close area: left 10 and right 50 give x 30.
    QTest::mouseClick(WidgetOf(View().statistics), Qt::LeftButton, {},
                      QPoint((ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2));
    return Until([&] { return !View().statistics.IsWindowVisible(); }, 5s, false);
}

QString ProgramPeer::ShotPath(const std::string& moment) const {
    // The moment "deal" with the tag "a" gives deal-a.png in the shot folder.
    return QString::fromStdString(shotFolder + "/" + moment + "-" + tag + ".png");
}

bool ProgramPeer::Shot(const std::string& moment) {
    return WidgetOf(*frame)->grab().toImage().save(ShotPath(moment));
}

bool ProgramPeer::Close() {
    QWidget* window = WidgetOf(*frame);
    window->close();
    // Read before any event loop runs: the window has to vanish at the close itself, while its
    // destruction may follow later.
    const bool hidden = !window->isVisible();
    const bool gone = Until([&] { return destroyed; }, 20s, false);
    // The close ticks are read from the frame object, which outlives its window, so this has to
    // come before the reset below. After that reset View must not be called; Report still may be.
    const bool inOrder = hidden && gone && frame->CloseTicks() < CMainFrame::kMaxCloseTicks &&
                         StoredIn(CChildView::kRegistryKey, "Left").has_value();
    // The session is left with the view, as when the program's main returns.
    frame.reset();
    return inOrder;
}

// An idle view is not enough, since messages may still wait in its send queue.
bool ProgramPeer::Quiet() const {
    return View().IsIdle() && View().sendQueue.Queued().empty();
}

bool ProgramPeer::Seated(int players) const {
    return Quiet() && View().directPlay.sessionPlayers == players &&
           View().table.numberPlayers == players;
}

int ProgramPeer::CardsOnTable() const {
    const CPack& pack = View().table.pack;
    int n = 0;
    for (int k = 0; k < pack.GetNumberCardsInPack(); ++k)
        n += pack.GetCard(k)->state == CCard::kOnTable;
    return n;
}

std::string ProgramPeer::Label() const {
    return View().table.messageLine.GetText();
}

std::vector<std::string> ProgramPeer::ChatRows() const {
    const CChatTablo& chat = View().chat;
    std::vector<std::string> rows;
    // rowBottom counts from 0 but names and lines from 1, so row 1 is in use when rowBottom[0] is
    // not zero.
    for (int row = 1; row <= CChatTablo::kRows; ++row)
        if (chat.rowBottom[row - 1] != 0)
            rows.push_back(chat.names[row] + "=" + chat.lines[row]);
    std::sort(rows.begin(), rows.end());
    return rows;
}

std::vector<std::string> ProgramPeer::Standings() const {
    std::vector<std::string> standings;
    for (int seat = 1; seat <= View().table.numberPlayers; ++seat) {
        const CPlayer& p = View().table.Player(seat);
        standings.push_back(p.GetName() + " " + std::to_string(p.GetMoney()) + " " +
                            std::to_string(p.GetNumberVictory()) + " " +
                            std::to_string(p.GetNumberRoll()));
    }
    // Each peer sits at seat 1 of its own table, so seat order differs between peers; sorted,
    // their lists can be compared.
    std::sort(standings.begin(), standings.end());
    return standings;
}

// Matches a box's whole text, not a part of it.
bool ProgramPeer::HasShown(const QString& text) const {
    return std::find(answerer->texts.begin(), answerer->texts.end(), text) != answerer->texts.end();
}

// Works after a failed Start too: until the answerer exists, the report holds the notes alone.
std::string ProgramPeer::Report() const {
    std::string all;
    for (const std::string& n : notes)
        all += "note: " + n + "\n";
    // A text of two lines stays on one, with its break written as \n.
    if (answerer)
        for (QString text : answerer->texts)
            all += "shown: " + text.replace("\n", "\\n").toStdString() + "\n";
    return all;
}

} // namespace marlinktest
