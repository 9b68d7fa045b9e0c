// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Marlink/shell/MainFrame.h"
#include "NamespaceChild.h"
#include "platform/core/MessageLoop.h"
#include "platform/qt/Display.h"
#include "tests/Pace.h"
#include "tests/qt/BoxAnswerer.h"

#include <QApplication>
#include <QString>
#include <QTemporaryDir>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace marlinktest {

// The Marlink program in a process of its own, on its own offscreen display and with its own
// settings, as on a machine of its own: the program's start and main window as main() makes
// them, used as a person would through the display only (clicks on the toolbar's buttons, on
// the dialogs' controls and on the card widgets, keys, typing into the chat line); what it
// shows is read back from its windows and the boxes it showed. Made in the child process,
// before anything else of Qt.
class ProgramPeer {
public:
    // Its pictures go into shotFolder, named after the moment and tag. Without a child (the
    // test's own process) there are no barriers.
    ProgramPeer(nettest::NamespaceChild* child, const std::string& name, const std::string& tag,
                const std::string& shotFolder);
    ~ProgramPeer();
    ProgramPeer(const ProgramPeer&) = delete;
    ProgramPeer& operator=(const ProgramPeer&) = delete;

    // The card-face check and the main window, the first start's names dialog answered with
    // this peer's name; false when the window does not come up with that name.
    bool Start();
    // The connection button, "Автоматическое подключение" chosen in the dialog and "ОК";
    // true once the peer has the role. The window with its search running is written as
    // `shot`.
    bool ConnectAutomatically(int role, const std::string& shot = {});
    // The connection button, "Ручное поключение" chosen, a game created on port or joined
    // there on 127.0.0.1, and "ОК"; true once the peer has its role.
    bool ConnectByHand(bool create, int port);
    // Runs the display until done holds, false when it does not within timeout. While play is
    // on, the peer lays the first card it may when it is its turn and presses "Игра далее"
    // when that is offered.
    bool Until(const std::function<bool()>& done, std::chrono::milliseconds timeout,
               bool play = true);
    // Tells the test it has come this far and waits until the test lets it go on, playing
    // meanwhile when play is on.
    bool Barrier(bool play = false);
    // One look at the table as in Until's play: the first card the peer may lay when it is
    // its turn, or "Игра далее" when that is offered.
    void Play();
    // The boxes are answered only while this is on (every 5 ms), so that a peer at rest can
    // be measured without the answerer waking it.
    void AnswerBoxes(bool on);
    // The "Новая партия" button once it is offered; then plays until the party has begun.
    bool StartParty();
    // Plays until one more party has ended.
    bool PlayParty();
    // Types into the chat line, key by key; Backspace takes its last character away.
    void Type(const QString& text);
    void Backspace();
    // The statistics window's "OK"; true once it has gone.
    bool CloseStatistics();
    // The main window's picture, written as <moment>-<tag>.png into the shot folder.
    bool Shot(const std::string& moment);
    // The window's close button; true when the window went in order, within the close limit
    // and with its placement saved.
    bool Close();

    bool Quiet() const;
    // players in the session, all of them at the table, and quiet.
    bool Seated(int players) const;
    int CardsOnTable() const;
    std::string Label() const;
    // The rows of the chat board in use, "name=line" each, sorted.
    std::vector<std::string> ChatRows() const;
    // The players at the table, "name money wins rolls" each, sorted.
    std::vector<std::string> Standings() const;
    bool HasShown(const QString& text) const;

    void Note(const std::string& line) { notes.push_back(line); }
    // The notes ("note: "), then the texts of the boxes answered ("shown: "), a line each.
    std::string Report() const;

    CChildView& View() { return frame->view; }
    const CChildView& View() const { return frame->view; }
    QWidget* WidgetOf(const platform::Wnd& wnd) const;
    // Called on the display's thread just before the peer clicks a card, and just before its
    // main window first shows.
    std::function<void()> beforeClick;
    std::function<void()> beforeShow;
    int partiesEnded = 0;

private:
    // The connection button, with the dialog answered by choose.
    bool Connect(const std::function<void(QDialog&)>& choose, int role, const std::string& shot);
    bool ClickButton(unsigned command);
    QString ShotPath(const std::string& moment) const;
    void FollowParty();

    nettest::NamespaceChild* child;
    const std::string name;
    const std::string tag;
    const std::string shotFolder;
    TestPace pace;
    QTemporaryDir runtime;
    QTemporaryDir config;
    std::unique_ptr<QApplication> app;
    platform::MessageLoop loop;
    std::unique_ptr<platform::qt::Display> display;
    std::unique_ptr<BoxAnswerer> answerer;
    std::unique_ptr<CMainFrame> frame;
    std::vector<std::string> notes;
    bool inParty = false;
    bool destroyed = false;
};

} // namespace marlinktest
