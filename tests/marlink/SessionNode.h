// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Marlink/net/DirectPlay.h"
#include "Marlink/ui/SearchPlayers.h"
#include "platform/core/MessageLoop.h"
#include "platform/core/Wnd.h"
#include "tarvel/table/Decoration.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace marlinktest {

using namespace std::chrono_literals;

// The game view as the session sees it: it keeps every message the session posts, with the
// payloads it owns.
class RecordingView : public platform::Wnd {
public:
    struct Message {
        platform::UINT msg = 0;
        platform::WPARAM wParam = 0;
        CDataPlayer record;
        std::vector<std::uint8_t> bytes;
        CDirectPlay::PlayerId sender = 0;
    };

    platform::LRESULT WindowProc(platform::UINT msg, platform::WPARAM wParam,
                                 platform::LPARAM lParam) override;

    std::vector<Message> Of(platform::UINT msg) const;
    std::vector<Message> messages; // the loop's thread only
};

// What one peer has: its view, table and search window, and its session object. The messages
// its table shows are answered with "ОК" and kept.
class SessionNode {
public:
    explicit SessionNode(const std::string& name);
    // Leaves the session, then hands the view what the session posted meanwhile, so that no
    // payload is left behind.
    ~SessionNode();
    SessionNode(const SessionNode&) = delete;
    SessionNode& operator=(const SessionNode&) = delete;

    // Runs the connection command with the dialog answered by choose (which sets the dialog's
    // fields as a user would) and OK; the dialog as it was opened is kept in opened.
    void Connect(const std::function<void(CConnectDlg&)>& choose);
    void Manual(bool create, int port, const std::string& address = "127.0.0.1");
    void Automatic();
    // The dialog is opened and cancelled.
    void OpenAndCancel();

    // The texts shown in this node's message window, in order.
    std::vector<std::string> Shown() const;
    bool HasShown(const std::string& text) const { return Count(text) > 0; }
    int Count(const std::string& text) const;

    RecordingView view;
    CDecoration table;
    CSearchPlayers search;
    std::unique_ptr<CDirectPlay> play;
    CConnectDlg opened;
    bool dialogRan = false;
};

// Answers every message window of the process with "ОК" and keeps who showed what, while it
// lives; wakes loop on every message so that a wait sees it at once.
class ShownMessages {
public:
    explicit ShownMessages(platform::MessageLoop& loop);
    ~ShownMessages();
    ShownMessages(const ShownMessages&) = delete;
    ShownMessages& operator=(const ShownMessages&) = delete;

    static std::vector<std::string> Of(const platform::Wnd* parent);
};

// Runs loop until pred holds; false when it does not within timeout. pred is looked at after
// every message and every few milliseconds, since the session's threads change what it reads
// without a message.
bool Eventually(platform::MessageLoop& loop, const std::function<bool()>& pred,
                std::chrono::milliseconds timeout = 15s);

// The connection dialog answered as a user would to host a game on port (create) or to join
// the one on address and port.
CConnectDlg::Runner ManualAnswer(bool create, int port, const std::string& address = "127.0.0.1");

// A TCP port that nothing on this machine listens on now.
int FreePort();

} // namespace marlinktest
